# The program's help: the help file built from the pages in help/emner
# (help_file.cmake, a script the core-only build runs too), the help window
# that shows them and the program's help handler (F1 and every help button
# and menu item).
list(APPEND ui_sources
    help/help_file.cpp
    help/help_window.cpp
    help/program_help.cpp
    help/include/kursvang/ui/help/help_file.h
    help/include/kursvang/ui/help/help_window.h
    help/include/kursvang/ui/help/program_help.h
)
