# The start page, the recent-files menu, the data-folder dialog and the
# dialogs around the hand-over to the sibling tax program.
list(APPEND ui_sources
    start/last_used.cpp
    start/file_history_list.cpp
    start/app_start_dialog.cpp
    start/file_history.cpp
    start/data_plac_rules.cpp
    start/data_plac.cpp
    start/overfoer_dialogs.cpp
    start/include/kursvang/ui/start/overfoer_dialogs.h
    start/include/kursvang/ui/start/last_used.h
    start/include/kursvang/ui/start/file_history_list.h
    start/include/kursvang/ui/start/app_start_dialog.h
    start/include/kursvang/ui/start/file_history.h
    start/include/kursvang/ui/start/data_plac_rules.h
    start/include/kursvang/ui/start/data_plac.h)
