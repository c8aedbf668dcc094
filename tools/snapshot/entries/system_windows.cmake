# The system windows: system information, about box, registry viewer, portal
# search, printer set-up and system settings.
if(TARGET services)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/system_windows.cpp)
    list(APPEND snapshot_libs services)
endif()
