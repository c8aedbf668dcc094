# The report choice window on the report fixture's married couple.
if(TARGET ui AND TARGET report_fixture)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/report_choice.cpp)
    list(APPEND snapshot_libs ui report_fixture)
endif()
