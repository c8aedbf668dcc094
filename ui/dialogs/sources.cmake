# The dialogs that edit one business object and their common parts: the
# close check, the field tracker, the dialog base and the message dialog
# with its do-not-show-again box.
list(APPEND ui_sources
    dialogs/close_check.cpp
    dialogs/field_tracker.cpp
    dialogs/dialog_runner.cpp
    dialogs/frr_dlg.cpp
    include/kursvang/ui/dialogs/close_check.h
    include/kursvang/ui/dialogs/field_tracker.h
    include/kursvang/ui/dialogs/dialog_runner.h
    include/kursvang/ui/dialogs/frr_dlg.h
)
list(APPEND ui_sources
    dialogs/msg_dlg_layout.cpp
    dialogs/msg_dlg.cpp
    include/kursvang/ui/dialogs/msg_dlg_layout.h
    include/kursvang/ui/dialogs/msg_dlg.h
)
