# The gains result of the demo couple's shares and the gain simulation dialog,
# calculated by the real calculation library.
if(TARGET demo_data)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/gains_result.cpp)
    list(APPEND snapshot_libs ui demo_data)
endif()
