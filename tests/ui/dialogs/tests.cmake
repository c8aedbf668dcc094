# The dialog base, the message dialog and the dialogs built on them.
kursvang_add_test(NAME test_ui_dialog_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dialog_rules.cpp
    LIBS ui LABEL ui)
kursvang_add_test(NAME test_ui_frr_dlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_frr_dlg.cpp
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_msg_dlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_msg_dlg.cpp
    LIBS ui LABEL ui QT)
