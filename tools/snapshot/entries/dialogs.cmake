# The dialogs of the ui library.
list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp)
list(APPEND snapshot_libs ui)
