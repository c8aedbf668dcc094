# Crash hook and crash-report browser.

# The probe program: built like the programs, with the throw wrapper and its
# own linker map beside it.
add_executable(crash_probe ${CMAKE_CURRENT_LIST_DIR}/crash_probe.cpp)
target_link_libraries(crash_probe PRIVATE services)
kursvang_add_crash_capture(crash_probe)

kursvang_add_test(NAME test_crash_hook
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_crash_record.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_linker_map.cpp
            ${CMAKE_CURRENT_LIST_DIR}/test_crash_probe.cpp
    LIBS crash_hook LABEL services)
add_dependencies(test_crash_hook crash_probe)
# The hook's internals (how it recognises its own frames) are tested directly.
target_include_directories(test_crash_hook PRIVATE ${CMAKE_SOURCE_DIR}/services/crash)
target_compile_definitions(test_crash_hook PRIVATE
    CRASH_PROBE="$<TARGET_FILE:crash_probe>"
    CRASH_PROBE_MAP="$<TARGET_FILE_DIR:crash_probe>/crash_probe.MAP")

kursvang_add_test(NAME test_crash_browser
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_crash_browser.cpp
    LIBS services LABEL services QT)
