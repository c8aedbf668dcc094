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
    include/kursvang/ui/start/overfoer_dialogs.h
    include/kursvang/ui/start/last_used.h
    include/kursvang/ui/start/file_history_list.h
    include/kursvang/ui/start/app_start_dialog.h
    include/kursvang/ui/start/file_history.h
    include/kursvang/ui/start/data_plac_rules.h
    include/kursvang/ui/start/data_plac.h)
