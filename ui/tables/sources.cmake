# The table manager: a plain C++ core (definitions, lines, layout, folding,
# editing rules, the standard cell sets) and the Qt layer that shows it.
list(APPEND ui_sources
    tables/cell_number.cpp
    tables/picture_mask.cpp
    tables/table_manager.cpp
    tables/table_fit.cpp
    tables/kept_cell_text.cpp
    tables/line_store.cpp
)
list(APPEND ui_sources
    tables/standard_cells.cpp
)
# The Qt layer.
list(APPEND ui_sources
    tables/table_model.cpp
    tables/cell_delegate.cpp
    tables/ovc_table_ex.cpp
    tables/include/kursvang/ui/tables/table_model.h
    tables/include/kursvang/ui/tables/cell_delegate.h
    tables/include/kursvang/ui/tables/ovc_table_ex.h
)
list(APPEND ui_sources
    tables/security_combos.cpp
    tables/include/kursvang/ui/tables/security_combos.h
)
list(APPEND ui_sources
    tables/demo_table.cpp
    tables/demo_table_render.cpp
)
