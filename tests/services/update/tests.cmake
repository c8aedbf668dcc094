# Downloads, the price update and the update check, against a server on 127.0.0.1.
add_library(update_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/loopback_http_server.cpp)
target_include_directories(update_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(update_test_support PUBLIC services_update Threads::Threads)

kursvang_add_test(NAME test_download_thread
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_download_thread.cpp
    LIBS update_test_support services_update
    LABEL services)

kursvang_add_test(NAME test_price_update
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_price_update.cpp
    LIBS update_test_support services_update model
    LABEL services)
target_include_directories(test_price_update PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)

kursvang_add_test(NAME test_version_kontrol
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_version_kontrol.cpp
    LIBS update_test_support services_update
    LABEL services)
target_include_directories(test_version_kontrol PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)

kursvang_add_test(NAME test_update_windows
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_update_windows.cpp
    LIBS update_test_support services
    LABEL services QT)
target_include_directories(test_update_windows PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)

kursvang_add_test(NAME test_price_update_database
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_price_update_database.cpp
    LIBS update_test_support services_update model price_files
    LABEL services)
target_include_directories(test_price_update_database PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)
kursvang_add_test(NAME test_price_update_faults
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_price_update_faults.cpp
    LIBS update_test_support services_update model price_files
    LABEL services)
target_include_directories(test_price_update_faults PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)
kursvang_add_test(NAME test_https
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_https.cpp
    LIBS update_test_support services_update model
    LABEL services)
target_include_directories(test_https PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)
target_compile_definitions(test_https PRIVATE TLS_SERVER_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/tls_server.py")
if(TARGET ui)
    kursvang_add_test(NAME test_update_in_window
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_update_in_window.cpp
        LIBS update_test_support ui price_files
        LABEL services QT)
    target_include_directories(test_update_in_window PRIVATE ${CMAKE_SOURCE_DIR}/tests/foundation)
endif()
if(KURSVANG_TSAN)
    set_tests_properties(test_update_windows PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/qt-tsan.supp")
endif()
