# The help window on the contents page and on a topic, read from the built help file.
if(TARGET ui AND DEFINED KURSVANG_HELP_FILE)
    list(APPEND snapshot_sources ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp)
    list(APPEND snapshot_libs ui)
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/help_window.cpp PROPERTIES
        COMPILE_DEFINITIONS "KURSVANG_HELP_FILE=\"${KURSVANG_HELP_FILE}\""
        OBJECT_DEPENDS ${KURSVANG_HELP_FILE})
endif()
