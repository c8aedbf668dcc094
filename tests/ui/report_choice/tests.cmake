# The report choice window "Valg af udskrifter".
kursvang_add_test(NAME test_ui_print_valg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_print_valg.cpp
    LIBS ui report_fixture LABEL reports QT)
# The export through the main window's own wiring: the save dialog "Gem regneark" as the program installs it.
if(TARGET demo_data)
    kursvang_add_test(NAME test_ui_report_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_export.cpp
        LIBS ui demo_data LABEL reports QT)
    # One report run in the window: changes made while it is open (the decimals, an entry value, a price
    # update from a server on 127.0.0.1) are printed, and printing changes nothing.
    kursvang_add_test(NAME test_ui_report_run_window
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_run_window.cpp
        LIBS ui demo_data price_files update_test_support LABEL reports QT)
endif()
# Printing as the program sets it up, through the PDF printer and its file dialog.
kursvang_add_test(NAME test_ui_pdf_printing SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_pdf_printing.cpp
    LIBS ui report_fixture LABEL reports QT)
