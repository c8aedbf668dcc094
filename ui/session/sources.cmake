# The run's set-up object (start mode, folders, the converter's answer) and
# the open customer's session (its files, lock, earlier years, XML export):
# plain C++, no Qt.
list(APPEND ui_sources
    session/setup_obj.cpp
    session/konverter_run.cpp
    session/customer_session.cpp
    session/customer_session_open.cpp
    session/customer_session_save.cpp
    session/customer_file_lock.cpp
    session/earlier_year.cpp
    session/program_run.cpp
    session/windowless_start.cpp
    session/err_logger.cpp
    session/include/kursvang/ui/session/setup_obj.h
    session/include/kursvang/ui/session/konverter_run.h
    session/include/kursvang/ui/session/path_parts.h
    session/include/kursvang/ui/session/customer_session.h
    session/include/kursvang/ui/session/customer_file_lock.h
    session/include/kursvang/ui/session/earlier_year.h
    session/include/kursvang/ui/session/program_run.h
    session/include/kursvang/ui/session/windowless_start.h
    session/include/kursvang/ui/session/err_logger.h
)
list(APPEND ui_libs crash_hook)
