# The table manager: the core rules without a window, and the Qt layer offscreen.
kursvang_add_test(NAME test_ui_table_core
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_table_core.cpp ${CMAKE_CURRENT_LIST_DIR}/test_standard_cells.cpp
        ${CMAKE_CURRENT_LIST_DIR}/test_kept_cell_text.cpp
    LIBS ui LABEL ui)
kursvang_add_test(NAME test_ui_table_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_table_view.cpp
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_security_combos SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_security_combos.cpp
    LIBS ui price_files LABEL ui QT)
