# The desktop program. Later subsystems join through TARGET_NAME_IF_EXISTS,
# so the tree builds at every step.
add_executable(Kursvang ${CMAKE_CURRENT_LIST_DIR}/kursvang_main.cpp)
target_link_libraries(Kursvang PRIVATE ui
    $<TARGET_NAME_IF_EXISTS:reports>
    $<TARGET_NAME_IF_EXISTS:services>
    $<TARGET_NAME_IF_EXISTS:print>)
# The ui library carries the splash picture as a resource; keep it linked in.
set_target_properties(Kursvang PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/ui
    BUILD_RPATH "$<TARGET_FILE_DIR:Kalkyle>"
    INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS Kursvang RUNTIME DESTINATION bin)
kursvang_add_crash_capture(Kursvang INSTALL_DESTINATION bin)
