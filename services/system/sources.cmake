# System windows: system information, about box, registry viewer, portal
# search, printer set-up and system settings.
#
# services_system: the plain C++ parts (fact collector, registry tree, portal
# address, about texts, system-settings model), testable without widgets.
add_library(services_system STATIC
    ${CMAKE_CURRENT_LIST_DIR}/src/sys_info_facts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/registry_tree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/portal_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/about_info.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/system_setup_model.cpp
)
set_target_properties(services_system PROPERTIES AUTOMOC OFF)
target_include_directories(services_system PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_libraries(services_system PUBLIC foundation)
# The build as the system information shows it.
string(TOUPPER "${CMAKE_BUILD_TYPE}" services_system_build_upper)
string(STRIP "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${services_system_build_upper}}" services_system_flags)
target_compile_definitions(services_system PRIVATE
    KURSVANG_BUILD_TYPE="${CMAKE_BUILD_TYPE}"
    KURSVANG_BUILD_FLAGS="${services_system_flags}")

# The windows over them.
set(CMAKE_AUTORCC ON)
list(APPEND services_sources
    system/qt/form_placement.h
    system/qt/form_placement.cpp
    system/qt/sys_info_form.cpp
    system/qt/about_form.cpp
    system/qt/reg_db_form.cpp
    system/qt/search_form.cpp
    system/qt/printer_setup.cpp
    system/qt/printer_setup_form.cpp
    system/qt/system_setup_form.cpp
    system/qt/system_windows.cpp
    system/resources/system.qrc
    include/kursvang/services/system/sys_info_form.h
    include/kursvang/services/system/about_form.h
    include/kursvang/services/system/reg_db_form.h
    include/kursvang/services/system/search_form.h
    include/kursvang/services/system/printer_setup.h
    include/kursvang/services/system/printer_setup_form.h
    include/kursvang/services/system/system_setup_form.h
    include/kursvang/services/system/system_windows.h
)
list(APPEND services_libs services_system print)
