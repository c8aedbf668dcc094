# Reports: a report built through the report frame, and the table export.
if(TARGET demo_data AND TARGET reports)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/reports.cpp)
    list(APPEND snapshot_libs reports demo_data)
endif()
