# The main block, the main window and its small dialogs.
# The splash picture is a compiled-in resource.
set(CMAKE_AUTORCC ON)
list(APPEND ui_sources
    main/tree_anc.cpp
    main/tree_main.cpp
    main/kunde_handling.cpp
    main/main_commands.cpp
    main/main_calc_commands.cpp
    main/main_dialogs.cpp
    main/menu_state.cpp
    main/main_seams.cpp
    main/users.cpp
    main/kunde_nr_dialogs.cpp
    main/splash.cpp
    main/main_block.cpp
    main/snapshot_views.cpp
    main/engine_printers.cpp
    main/kunde_liste_valg.cpp
    main/tool_bar_icons.cpp
    main/customer_tree.cpp
    main/main_caption.cpp
    main/save_file_choice.cpp
    main/price_update_status.cpp
    main/start_page.cpp
    main/diagnostic_commands.cpp
    main/window_application.cpp
    main/resources/main.qrc
    main/include/kursvang/ui/main/tree_anc.h
    main/include/kursvang/ui/main/tree_main.h
    main/include/kursvang/ui/main/main_seams.h
    main/include/kursvang/ui/main/menu_state.h
    main/include/kursvang/ui/main/users.h
    main/include/kursvang/ui/main/kunde_nr_dialogs.h
    main/include/kursvang/ui/main/splash.h
    main/include/kursvang/ui/main/main_block.h
    main/include/kursvang/ui/main/snapshot_views.h
    main/include/kursvang/ui/main/engine_printers.h
    main/include/kursvang/ui/main/kunde_liste_valg.h
    main/include/kursvang/ui/main/tool_bar_icons.h
    main/include/kursvang/ui/main/customer_tree.h
    main/include/kursvang/ui/main/main_caption.h
    main/include/kursvang/ui/main/save_file_choice.h
    main/include/kursvang/ui/main/price_update_status.h
    main/include/kursvang/ui/main/start_page.h
    main/include/kursvang/ui/main/diagnostic_commands.h
    main/include/kursvang/ui/main/window_application.h)
# The model's view of the running program; the transfer from an earlier year.
list(APPEND ui_sources
    main/program_model_context.cpp
    main/overfoer_tidligere.cpp
    main/include/kursvang/ui/main/program_model_context.h
    main/include/kursvang/ui/main/overfoer_tidligere.h)
# The main window owns the crash-report browser, the price update and the
# update check, and prints through the print engine.
list(APPEND ui_libs services print print_ui reports_ui)
