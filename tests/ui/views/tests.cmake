# The tables panels and dialogs share: the yearly information's rules without a
# window, its table offscreen with its embedded layouts, and the dividend split.
if(TARGET ui)
    kursvang_add_test(NAME test_ui_aarlig_opl_kerne SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_aarlig_opl_kerne.cpp
        LIBS ui LABEL ui)
    target_include_directories(test_ui_aarlig_opl_kerne PRIVATE ${CMAKE_SOURCE_DIR}/tests/model)
    kursvang_add_test(NAME test_ui_tab_eao SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tab_eao.cpp LIBS ui LABEL ui QT)
    target_include_directories(test_ui_tab_eao PRIVATE ${CMAKE_SOURCE_DIR}/tests/model)
    kursvang_add_test(NAME test_ui_tab_eao_layouts SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tab_eao_layouts.cpp
        LIBS ui LABEL ui QT)
    target_include_directories(test_ui_tab_eao_layouts PRIVATE ${CMAKE_SOURCE_DIR}/tests/model)
    kursvang_add_test(NAME test_ui_udbytte_dlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_udbytte_dlg.cpp
        LIBS ui LABEL ui QT)
endif()
