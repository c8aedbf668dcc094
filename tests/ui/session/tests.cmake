# The set-up object's customer session, run without any window; plain C++,
# so it builds and runs in the core-only configuration too.
if(TARGET demo_folder)
    kursvang_add_test(NAME test_ui_customer_session
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_customer_session.cpp LIBS ui_session demo_folder price_files
        LABEL ui)
endif()
