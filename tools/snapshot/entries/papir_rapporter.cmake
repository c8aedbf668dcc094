# The share and bond reports of master data, status, movements, detail and
# notes on the report fixture's married couple, and the status overview in
# the preview window.
if(TARGET reports AND TARGET report_fixture)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/papir_rapporter.cpp)
    list(APPEND snapshot_libs reports report_fixture print_ui)
endif()
