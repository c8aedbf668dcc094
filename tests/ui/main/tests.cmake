# Tests of the main block, set-up object, main window and its dialogs.

# A walk through the real program under a virtual X server with a window manager, by real keys and clicks; its
# screenshots go into test-artifacts/<folder>.
function(kursvang_add_walk name script folder)
    add_test(NAME ${name}
        COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/with_window_manager.sh
                bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script} $<TARGET_FILE:Kursvang>
                $<TARGET_FILE:make-demo> $<TARGET_FILE:ui_screenshot> ${CMAKE_BINARY_DIR}/test-artifacts/${folder})
    set_tests_properties(${name} PROPERTIES LABELS "ui;xvfb" TIMEOUT 600)
endfunction()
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
    kursvang_add_test(NAME test_ui_main_tree
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_tree.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # The keys every user presses in the main window, its panels and the dialogs of its commands.
    kursvang_add_test(NAME test_ui_main_keys
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_keys.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # What the main window and the windows of its commands show.
    kursvang_add_test(NAME test_ui_main_window_details
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_window_details.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    kursvang_add_test(NAME test_ui_engine_printers
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_engine_printers.cpp LIBS ui LABEL ui)
    kursvang_add_test(NAME test_ui_unreadable_kunde
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_unreadable_kunde.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # The converter in this process, quiet or not: no widget, no window.
    kursvang_add_test(NAME test_ui_converter_without_window
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_converter_without_window.cpp LIBS ui demo_data LABEL converter)
    # "Avance simulering" on the demo customers, typed in, on a clock past the income year; the gains and the
    # simulation on every demo customer and person leave it unchanged.
    kursvang_add_test(NAME test_ui_main_simulation
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_simulation.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # The gains commands and the entry values on the demo customers with the real library: the customer's
    # checks before the question of a sale, the groups the limit control asks entry prices of, the large
    # customer's printed gain against its tax field.
    kursvang_add_test(NAME test_ui_main_gains_commands
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gains_commands.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # The large customer's XML comes from the converter the sibling program starts.
    target_compile_definitions(test_ui_main_gains_commands PRIVATE
        KURSVANG_KONVERTER="$<TARGET_FILE:KursvangKonverter>")
    add_dependencies(test_ui_main_gains_commands KursvangKonverter)
    # A customer edited through the main window with its own panels and master-data dialog.
    kursvang_add_test(NAME test_ui_main_customer_edits
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_customer_edits.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # Every kind of file the program writes, written on a Danish desktop and read back.
    kursvang_add_test(NAME test_ui_files_danish_desktop
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_files_danish_desktop.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    set_property(TEST test_ui_files_danish_desktop APPEND PROPERTY ENVIRONMENT "LC_ALL=da_DK.UTF-8;LANG=da_DK.UTF-8")
    kursvang_add_test(NAME test_ui_kunde_liste_valg
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_kunde_liste_valg.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # Customer files found by their numbers whatever the case of their names.
    kursvang_add_test(NAME test_ui_kunde_fil_navne
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_kunde_fil_navne.cpp ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h
        LIBS ui demo_data LABEL ui QT)
    # The window program's application object: each input's own bound on its waits for the settings' locks.
    kursvang_add_test(NAME test_ui_window_application
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_window_application.cpp LIBS ui LABEL ui QT)
    # The window's title line and the choice of the file a save goes to, without a window.
    kursvang_add_test(NAME test_ui_main_caption_and_save_choice
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_caption_and_save_choice.cpp LIBS ui LABEL ui)
    # The built program under a real (virtual) X server, bare (with_window_manager.sh --no-window-manager).
    find_program(XVFB Xvfb)
    if(XVFB AND TARGET Kursvang)
        add_test(NAME test_ui_main_xvfb
            COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_smoke.sh $<TARGET_FILE:Kursvang>
                    $<TARGET_FILE:make-demo> ${CMAKE_BINARY_DIR}/test-artifacts)
        set_tests_properties(test_ui_main_xvfb PROPERTIES LABELS "ui;xvfb" TIMEOUT 400)
        add_test(NAME test_ui_unreadable_file_xvfb
            COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_unreadable_file.sh $<TARGET_FILE:Kursvang>
                    $<TARGET_FILE:make-demo> ${CMAKE_BINARY_DIR}/test-artifacts)
        set_tests_properties(test_ui_unreadable_file_xvfb PROPERTIES LABELS "ui;xvfb" TIMEOUT 400)
    endif()
    # Windows under a virtual X server with a window manager, as on a desktop.
    add_executable(test_ui_real_windows ${CMAKE_CURRENT_LIST_DIR}/test_real_windows.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/main_test_support.h)
    target_link_libraries(test_ui_real_windows PRIVATE ui demo_data kursvang_test_support Qt6::Test)
    target_compile_definitions(test_ui_real_windows PRIVATE KURSVANG_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_executable(ui_screenshot ${CMAKE_CURRENT_LIST_DIR}/screenshot.cpp)
    target_link_libraries(ui_screenshot PRIVATE Qt6::Gui)
    if(XVFB)
        add_test(NAME test_ui_real_windows
            COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/with_window_manager.sh $<TARGET_FILE:test_ui_real_windows>)
        set_tests_properties(test_ui_real_windows PROPERTIES LABELS "ui;xvfb" TIMEOUT 300)
        # The splash gives way on a bare X server as well, where no window manager activates windows.
        add_test(NAME test_ui_real_windows_without_window_manager
            COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/with_window_manager.sh --no-window-manager
                    $<TARGET_FILE:test_ui_real_windows> theSplashGivesWayToTheMainWindow
                    theSplashNeverStandsOverAModalDialog)
        set_tests_properties(test_ui_real_windows_without_window_manager PROPERTIES LABELS "ui;xvfb" TIMEOUT 300)
        if(TARGET Kursvang)
            # The whole program driven by real key presses and clicks; a screenshot per step.
            kursvang_add_walk(test_ui_real_window_walk real_window_walk.sh real-window-walk)
            # "Avance simulering" typed in on a demo customer, its rows read from the trace.
            kursvang_add_walk(test_ui_simulation_walk simulation_walk.sh simulation-walk)
            # A company made from nothing with two new listed shares, a sale and their gains, by keys alone.
            kursvang_add_walk(test_ui_company_walk company_walk.sh company-walk)
            # Another program holding the settings' lock while the user works: an input that met it goes on,
            # later inputs save.
            kursvang_add_walk(test_ui_settings_lock_walk settings_lock_walk.sh settings-lock-walk)
        endif()
    endif()
endif()
# A second user's roads through the program by real key presses: the transfer from an earlier year, the
# price viewer, the customer list printed and a running number chosen from it; a screenshot per step.
if(TARGET Kursvang AND TARGET make-demo AND TARGET ui_screenshot)
    find_program(XVFB Xvfb)
    if(XVFB)
        kursvang_add_walk(test_ui_list_and_prices_walk list_and_prices_walk.sh list-and-prices-walk)
    endif()
endif()
