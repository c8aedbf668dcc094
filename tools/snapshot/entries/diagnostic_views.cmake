# The main window's diagnostic tree with the gains view, on a demo folder.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/diagnostic_views.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
