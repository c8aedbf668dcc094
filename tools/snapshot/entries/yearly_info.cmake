# The yearly-information panel on the demo couple.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/yearly_info.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
