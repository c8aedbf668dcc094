# The report choice window "Valg af udskrifter" and its entry function.
list(APPEND ui_sources
    report_choice/print_valg.cpp
    report_choice/include/kursvang/ui/report_choice/print_valg.h
)
list(APPEND ui_libs reports_ui print_ui services)
