# The small share and bond dialogs and the entry values, on the demo couple.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/share_dialogs.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
