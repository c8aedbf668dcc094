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
    kursvang_add_test(NAME test_ui_ks_obl_dlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ks_obl_dlg.cpp
        LIBS ui LABEL ui QT)
endif()
