# The dialogs of the open customer's settings and the company's master data.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/customer_dialogs.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
