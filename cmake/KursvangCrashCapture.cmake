# kursvang_add_crash_capture(<target> [INSTALL_DESTINATION <dir>])
#
# Makes a program capture its crash stacks and resolvable: links the crash hook
# and the throw wrapper into it, exports the wrapper so that shared libraries'
# throws pass it too, and has the linker write its map, named like the program
# with ".MAP", beside it (and installs it there when a destination is given).
# Every target is compiled with -ffunction-sections (top-level CMakeLists), so
# the map names static functions too.
function(kursvang_add_crash_capture target)
    cmake_parse_arguments(ARG "" "INSTALL_DESTINATION" "" ${ARGN})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:crash_throw_hook>)
    target_link_libraries(${target} PRIVATE crash_hook)
    set(map_file "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.MAP")
    target_link_options(${target} PRIVATE "LINKER:-Map=${map_file}" "LINKER:--export-dynamic-symbol=__cxa_throw")
    set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES "${map_file}")
    if(ARG_INSTALL_DESTINATION)
        install(FILES "${map_file}" DESTINATION "${ARG_INSTALL_DESTINATION}")
    endif()
endfunction()
