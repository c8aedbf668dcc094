# Tests of the price viewer.
if(TARGET ui AND TARGET price_files)
    kursvang_add_test(NAME test_ui_kursdata_lines
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_kursdata_lines.cpp ${CMAKE_CURRENT_LIST_DIR}/price_fixture.h
        LIBS ui price_files LABEL ui)
    kursvang_add_test(NAME test_ui_vis_kursdata
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vis_kursdata.cpp ${CMAKE_CURRENT_LIST_DIR}/price_fixture.h
        LIBS ui price_files LABEL ui QT)
endif()
