# The bond panel and the bond master-data dialog on the demo couple.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/bond_panel.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
