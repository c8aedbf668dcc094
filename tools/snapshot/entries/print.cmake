# The print engine's sample documents.
list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/print_samples.cpp)
list(APPEND snapshot_libs print)
