# The two-level sample table of the table engine.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/demo_table.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
