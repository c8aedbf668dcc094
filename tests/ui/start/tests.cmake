# Tests of the start page, the recent-files menu, the data-folder dialog and
# the hand-over dialogs.
if(TARGET ui)
    kursvang_add_test(NAME test_ui_start_rules
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_start_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/temp_tree.h
        LIBS ui LABEL ui)
endif()
if(TARGET ui AND TARGET demo_data)
    kursvang_add_test(NAME test_ui_start_windows
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_start_windows.cpp ${CMAKE_CURRENT_LIST_DIR}/temp_tree.h
        LIBS ui demo_data LABEL ui QT)
endif()
if(TARGET ui)
    kursvang_add_test(NAME test_ui_start_dialogs
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_start_dialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/temp_tree.h
        LIBS ui LABEL ui QT)
endif()
