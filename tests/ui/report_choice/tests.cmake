# The report choice window "Valg af udskrifter".
kursvang_add_test(NAME test_ui_print_valg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_print_valg.cpp
    LIBS ui report_fixture LABEL reports QT)
# Printing as the program sets it up, through the PDF printer and its file dialog.
kursvang_add_test(NAME test_ui_pdf_printing SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_pdf_printing.cpp
    LIBS ui report_fixture LABEL reports QT)
