# The program's help: the help file as the build makes it, the help handler
# through the program's wiring, and Qt's own dialogs in Danish.
if(TARGET ui AND TARGET demo_data)
    kursvang_add_test(NAME test_ui_help_file
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_help_file.cpp LIBS ui LABEL ui QT)
    target_compile_definitions(test_ui_help_file PRIVATE KURSVANG_HELP_FILE="${KURSVANG_HELP_FILE}")
    add_dependencies(test_ui_help_file hjaelpefil)
    kursvang_add_test(NAME test_ui_program_help
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_program_help.cpp ${CMAKE_CURRENT_LIST_DIR}/../main/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # Qt's dialogs must read Danish on a machine set to another language.
    kursvang_add_test(NAME test_ui_danish_dialogs
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_danish_dialogs.cpp LIBS ui LABEL ui QT)
    set_tests_properties(test_ui_danish_dialogs PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;LANGUAGE=en")
endif()
