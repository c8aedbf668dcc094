# Crash hook and crash-report browser.
#
# The plain crash hook (plain.cmake) and the throw wrapper.
include(${CMAKE_CURRENT_LIST_DIR}/plain.cmake)

# The browser and the application object (Qt).
list(APPEND services_sources
    crash/crash_report_printer.cpp
    crash/crash_browser.cpp
    crash/guarded_application.cpp
    include/kursvang/services/crash/crash_report_printer.h
    include/kursvang/services/crash/crash_browser.h
    include/kursvang/services/crash/guarded_application.h
)
list(APPEND services_libs crash_hook Qt6::PrintSupport)
