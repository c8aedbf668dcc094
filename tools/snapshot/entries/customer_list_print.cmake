# The customer list printed as the program prints it, on the demo folder.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/customer_list_print.cpp)
    list(APPEND snapshot_libs ui datafiles_qt demo_data)
endif()
