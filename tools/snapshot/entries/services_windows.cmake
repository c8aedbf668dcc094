# The windows of the update check and the crash browser.
if(TARGET services)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/services_windows.cpp)
    list(APPEND snapshot_libs services)
endif()
