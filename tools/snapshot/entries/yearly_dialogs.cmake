# The dialogs around the yearly information and the share panel's exchange
# and split, on the demo couple.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/yearly_dialogs.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
