# The price viewer and the calculation library's test window on a demo folder.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/price_dll_windows.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
