# The customer panel with a person and with a company.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/customer_panel.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
