# The crash hook's plain C++ part, which the core-only build compiles too.
#
# crash_hook: plain C++ (no Qt), so the converter's quiet run and core tests
# can use it: the record writer, the capture table, the last-resort handling,
# the linker-map reader and the report's DOC writer and trimming.
# crash_throw_hook: the wrapper of the runtime's throw routine. It is an
# object library because nothing references it: as a static-archive member it
# would be dropped. Programs take both through kursvang_add_crash_capture
# (cmake/KursvangCrashCapture.cmake).
add_library(crash_hook STATIC
    ${CMAKE_CURRENT_LIST_DIR}/crash_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stack_capture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crash_hook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linker_map.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crash_report.cpp
)
set_target_properties(crash_hook PROPERTIES AUTOMOC OFF)
target_include_directories(crash_hook PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../include
    PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(crash_hook PUBLIC foundation ${CMAKE_DL_LIBS})

add_library(crash_throw_hook OBJECT ${CMAKE_CURRENT_LIST_DIR}/throw_hook.cpp)
set_target_properties(crash_throw_hook PROPERTIES AUTOMOC OFF)
target_include_directories(crash_throw_hook PRIVATE ${CMAKE_CURRENT_LIST_DIR})
