# The section report with the standard header and footer, the print preview
# and the header and footer dialog.
list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/print_windows.cpp)
list(APPEND snapshot_libs print_ui)
