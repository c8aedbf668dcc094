# The panels: the post-number lists and the customer panel's rules without a
# window, and the windows offscreen.
if(TARGET ui AND TARGET demo_data)
    kursvang_add_test(NAME test_ui_post_by_kom SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_post_by_kom_lists.cpp
        LIBS ui demo_data LABEL ui)
    kursvang_add_test(NAME test_ui_post_by_kom_link SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_post_by_kom_link.cpp
        LIBS ui demo_data LABEL ui QT)
endif()
if(TARGET ui)
    kursvang_add_test(NAME test_ui_kunde_panel_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_kunde_panel_model.cpp
        LIBS ui LABEL ui)
endif()
if(TARGET ui AND TARGET demo_data)
    kursvang_add_test(NAME test_ui_kunde_panel SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_kunde_panel.cpp
        LIBS ui demo_data LABEL ui QT)
endif()
if(TARGET ui)
    kursvang_add_test(NAME test_ui_vaerdiansaettelse_model
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vaerdiansaettelse_model.cpp LIBS ui LABEL ui)
endif()
if(TARGET ui AND TARGET demo_data)
    kursvang_add_test(NAME test_ui_vaerdiansaettelse_dlg
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vaerdiansaettelse_dlg.cpp LIBS ui demo_data LABEL ui QT)
endif()
if(TARGET ui)
    kursvang_add_test(NAME test_ui_ks_obl_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ks_obl_model.cpp
        LIBS ui LABEL ui)
endif()
if(TARGET ui)
    kursvang_add_test(NAME test_ui_ks_obl_dlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ks_obl_dlg.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
        LIBS ui LABEL ui QT)
endif()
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
# The yearly-information panel docked in the main window.
if(TARGET ui AND TARGET demo_data)
    kursvang_add_test(NAME test_ui_aarlig_opl_dock
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_aarlig_opl_dock.cpp LIBS ui demo_data LABEL ui QT)
    target_include_directories(test_ui_aarlig_opl_dock PRIVATE ${CMAKE_SOURCE_DIR}/tests/ui/main)
endif()
# The dialogs opened from the share panel.
kursvang_add_test(NAME test_ui_akt_omb
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_akt_omb.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_aktie_split
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_aktie_split.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
    LIBS ui LABEL ui QT)
# The bond panel and the bond master-data dialog: the rules without a window,
# the windows offscreen.
kursvang_add_test(NAME test_ui_bond_rules
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_bond_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/bond_fixture.h
    LIBS ui LABEL ui)
kursvang_add_test(NAME test_ui_bond_panel
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_bond_panel.cpp ${CMAKE_CURRENT_LIST_DIR}/bond_fixture.h
    LIBS ui LABEL ui QT)
kursvang_add_test(NAME test_ui_obligat_stam
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_obligat_stam.cpp ${CMAKE_CURRENT_LIST_DIR}/bond_fixture.h
    LIBS ui LABEL ui QT)
# An existing movement edited on a copy of its security, without a window.
kursvang_add_test(NAME test_ui_bevaegelse_redigering
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_bevaegelse_redigering.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
        ${CMAKE_CURRENT_LIST_DIR}/bond_fixture.h
    LIBS ui LABEL ui)
if(TARGET ui)
    kursvang_add_test(NAME test_ui_chosen_line
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chosen_line.cpp ${CMAKE_CURRENT_LIST_DIR}/share_fixture.h
        LIBS ui LABEL ui QT)
endif()
