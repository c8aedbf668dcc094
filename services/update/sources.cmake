# Downloads, the start-up price update and the program-update check.
# The workers and the HTTP fetch are plain C++ (services_update); the forms
# and the glue to the main window join the services library.
find_package(CURL REQUIRED)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(UPDATE_PUGIXML IMPORTED_TARGET pugixml)
endif()

add_library(services_update STATIC
    ${CMAKE_CURRENT_LIST_DIR}/src/http_fetch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/download_thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/kurs_data_log.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/price_update.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/price_set.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/version_kontrol.cpp
)
target_include_directories(services_update PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                           PRIVATE ${CMAKE_CURRENT_LIST_DIR}/src)
target_link_libraries(services_update PUBLIC foundation model CURL::libcurl Threads::Threads)
if(TARGET PkgConfig::UPDATE_PUGIXML)
    target_link_libraries(services_update PRIVATE PkgConfig::UPDATE_PUGIXML)
else()
    find_library(UPDATE_PUGIXML_LIBRARY pugixml REQUIRED)
    target_link_libraries(services_update PRIVATE ${UPDATE_PUGIXML_LIBRARY})
endif()

# The forms of the update check and the glue the main window calls.
list(APPEND services_sources
    include/kursvang/services/update/update_forms.h
    include/kursvang/services/update/update_glue.h
    update/qt/update_forms.cpp
    update/qt/update_glue.cpp
)
list(APPEND services_libs services_update)
