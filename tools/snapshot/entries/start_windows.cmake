# The start, user and customer-number windows on a demo folder.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/start_windows.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
