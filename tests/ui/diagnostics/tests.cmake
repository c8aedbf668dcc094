# Tests of the calculation library's diagnostics and the diagnostic views.
if(TARGET ui)
    kursvang_add_test(NAME test_ui_dll_rules
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dll_rules.cpp LIBS ui LABEL ui)
endif()
if(TARGET ui AND TARGET demo_data)
    kursvang_add_test(NAME test_ui_dll_windows
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dll_windows.cpp LIBS ui demo_data LABEL ui QT)
endif()
if(TARGET ui)
    kursvang_add_test(NAME test_ui_diag_views
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_diag_views.cpp LIBS ui LABEL ui)
endif()
