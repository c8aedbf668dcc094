# The bond movement dialog with a purchase being edited.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/bond_dialogs.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
