# What every dialog is built on: the modal runner tests script, the
# close check, the field tracker, the dialog frame and the message dialog
# with its do-not-show-again box.
list(APPEND ui_sources
    forms/close_check.cpp
    forms/field_tracker.cpp
    forms/dialog_runner.cpp
    forms/frr_dlg.cpp
    forms/include/kursvang/ui/forms/close_check.h
    forms/include/kursvang/ui/forms/redigerings_kopi.h
    forms/include/kursvang/ui/forms/field_tracker.h
    forms/include/kursvang/ui/forms/dialog_runner.h
    forms/include/kursvang/ui/forms/frr_dlg.h
    forms/include/kursvang/ui/forms/form_binding.h
)
list(APPEND ui_sources
    forms/msg_dlg_layout.cpp
    forms/msg_dlg.cpp
    forms/include/kursvang/ui/forms/msg_dlg_layout.h
    forms/include/kursvang/ui/forms/msg_dlg.h
)
list(APPEND ui_libs services)
