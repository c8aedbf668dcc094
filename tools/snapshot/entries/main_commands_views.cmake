# The main window with a menu open, on a demo folder.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/main_commands_views.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
