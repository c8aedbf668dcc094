# The customer-file windows on a demo folder.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/customer_files.cpp)
    list(APPEND snapshot_libs datafiles_qt demo_data)
endif()
