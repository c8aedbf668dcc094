# System windows: the plain parts without widgets, the windows offscreen.
kursvang_add_test(NAME test_system_facts
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sys_info_facts.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_portal_search.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_registry_tree.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_system_setup_model.cpp
    LIBS services_system
    LABEL services)
target_include_directories(test_system_facts PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)

kursvang_add_test(NAME test_printer_setup
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_printer_setup.cpp
    LIBS services print
    LABEL services)

kursvang_add_test(NAME test_system_windows
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_system_windows.cpp
    LIBS services
    LABEL services QT)
target_include_directories(test_system_windows PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)
