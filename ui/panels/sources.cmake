# The tree panels of the main window and what they are built from: the
# post-number lists and their linked boxes, the customer panel.
list(APPEND ui_sources
    panels/post_by_kom_lists.cpp
    panels/post_by_kom_link.cpp
    panels/include/kursvang/ui/panels/post_by_kom_lists.h
    panels/include/kursvang/ui/panels/post_by_kom_link.h
)
list(APPEND ui_sources
    panels/panel_host.cpp
    panels/include/kursvang/ui/panels/panel_host.h
    panels/kunde_panel_model.cpp
    panels/kunde_panel.cpp
    panels/include/kursvang/ui/panels/kunde_panel_model.h
    panels/include/kursvang/ui/panels/kunde_panel.h
)
# The tree panels of the main window: the share purchases and sales table.
list(APPEND ui_sources
    panels/aktie_lines.cpp
    panels/include/kursvang/ui/panels/aktie_lines.h
)
list(APPEND ui_sources
    panels/tab_papir_ks.cpp
    panels/tab_ak_ks.cpp
    panels/include/kursvang/ui/panels/tab_papir_ks.h
    panels/include/kursvang/ui/panels/tab_ak_ks.h
)
# The yearly-information panel as the main window docks it.
list(APPEND ui_sources
    panels/aarlig_opl_dock.cpp
    panels/include/kursvang/ui/panels/aarlig_opl_dock.h
)
# The bond purchases and sales table.
list(APPEND ui_sources
    panels/obl_lines.cpp
    panels/tab_ob_ks.cpp
    panels/include/kursvang/ui/panels/obl_lines.h
    panels/include/kursvang/ui/panels/tab_ob_ks.h
)
list(APPEND ui_libs services)
