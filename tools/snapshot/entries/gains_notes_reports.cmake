# The gains reports, the total overview and the two notes on the report fixture.
if(TARGET report_fixture AND TARGET reports)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/gains_notes_reports.cpp)
    list(APPEND snapshot_libs reports report_fixture)
endif()
