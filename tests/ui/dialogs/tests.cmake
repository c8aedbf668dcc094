# The dialog base, the message dialog and the dialogs built on them.
kursvang_add_test(NAME test_ui_dialog_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dialog_rules.cpp
    LIBS ui LABEL ui)
kursvang_add_test(NAME test_ui_frr_dlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_frr_dlg.cpp
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_msg_dlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_msg_dlg.cpp
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_ugrp_vlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ugrp_vlg.cpp
    LIBS ui LABEL reports QT)
# The gains result, the entry-value explanation and the gain simulation: the
# rules without a window, the dialogs offscreen.
kursvang_add_test(NAME test_ui_gains_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gains_rules.cpp
    LIBS ui report_fixture LABEL ui)
kursvang_add_test(NAME test_ui_result_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_result_dialogs.cpp
    LIBS ui LABEL ui QT)
if(TARGET demo_data)
    kursvang_add_test(NAME test_ui_gains_end_to_end SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gains_end_to_end.cpp
        LIBS ui demo_data LABEL ui QT)
endif()
