# The share panel and its dialogs: the rules without a window, the windows offscreen.
kursvang_add_test(NAME test_ui_share_rules
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_share_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui)
kursvang_add_test(NAME test_ui_share_panel
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_share_panel.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_ks_aktie
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ks_aktie.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_aktie_stam
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_aktie_stam.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_ak_dialogs
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ak_dialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_tab_modi_lager
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tab_modi_lager.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_tab_status_skift
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tab_status_skift.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui QT)
