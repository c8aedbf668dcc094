# The panels: their rules without a window, and the Qt layer offscreen.
kursvang_add_test(NAME test_ui_aarlig_opl_kerne SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_aarlig_opl_kerne.cpp
    LIBS ui LABEL ui)
target_include_directories(test_ui_aarlig_opl_kerne PRIVATE ${CMAKE_SOURCE_DIR}/tests/model)
kursvang_add_test(NAME test_ui_tab_eao SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tab_eao.cpp LIBS ui LABEL ui QT)
target_include_directories(test_ui_tab_eao PRIVATE ${CMAKE_SOURCE_DIR}/tests/model)
