# Every report on each demo customer as the report choice builds it.
if(TARGET demo_data AND TARGET reports)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/demo_reports.cpp)
    list(APPEND snapshot_libs reports demo_data)
endif()
