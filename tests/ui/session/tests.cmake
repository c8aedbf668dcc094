# The set-up object's customer session, run without any window.
if(TARGET demo_data)
    kursvang_add_test(NAME test_ui_customer_session
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_customer_session.cpp LIBS ui_session demo_data price_files LABEL ui)
endif()
