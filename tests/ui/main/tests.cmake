# Tests of the main block, set-up object, main window and its dialogs.
if(TARGET ui AND TARGET demo_data)
    kursvang_add_test(NAME test_ui_main_window
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_window.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    kursvang_add_test(NAME test_ui_main_dialogs
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_dialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    kursvang_add_test(NAME test_ui_main_commands
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_commands.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    kursvang_add_test(NAME test_ui_engine_printers
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_engine_printers.cpp LIBS ui LABEL ui)
    kursvang_add_test(NAME test_ui_unreadable_kunde
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_unreadable_kunde.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    kursvang_add_test(NAME test_ui_kunde_liste_valg
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_kunde_liste_valg.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # The built program under a real (virtual) X server.
    find_program(XVFB_RUN xvfb-run)
    if(XVFB_RUN AND TARGET Kursvang)
        add_test(NAME test_ui_main_xvfb
            COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_smoke.sh $<TARGET_FILE:Kursvang>
                    $<TARGET_FILE:make-demo> ${CMAKE_BINARY_DIR}/test-artifacts)
        set_tests_properties(test_ui_main_xvfb PROPERTIES LABELS ui TIMEOUT 180)
        add_test(NAME test_ui_unreadable_file_xvfb
            COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_unreadable_file.sh $<TARGET_FILE:Kursvang>
                    $<TARGET_FILE:make-demo> ${CMAKE_BINARY_DIR}/test-artifacts)
        set_tests_properties(test_ui_unreadable_file_xvfb PROPERTIES LABELS ui TIMEOUT 180)
    endif()
endif()
