# kursvang_add_test(NAME <name> SOURCES <files...> LIBS <targets...> LABEL <label> [QT])
#
# Adds one GoogleTest executable (or a QTest one with QT) and registers its
# cases with CTest under the subsystem's label. Qt tests run offscreen and
# carry the label "qt" as well, so a run can leave them out by that label
# (ctest -LE qt) without naming every core label.
function(kursvang_add_test)
    cmake_parse_arguments(ARG "QT" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_NAME OR NOT ARG_LABEL)
        message(FATAL_ERROR "kursvang_add_test needs NAME and LABEL")
    endif()
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    # The test programs of each label that need no widgets, for a build that makes only those (tests_<label>,
    # see the top level).
    if(NOT ARG_QT)
        set_property(GLOBAL APPEND PROPERTY KURSVANG_TESTS_OF_${ARG_LABEL} ${ARG_NAME})
    endif()
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} kursvang_test_support)
    target_compile_definitions(${ARG_NAME} PRIVATE
        KURSVANG_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        KURSVANG_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(ARG_QT)
        target_link_libraries(${ARG_NAME} PRIVATE Qt6::Test)
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
        set_tests_properties(${ARG_NAME} PROPERTIES
            LABELS "${ARG_LABEL};qt" TIMEOUT ${ARG_TIMEOUT}
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    else()
        target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
        include(GoogleTest)
        gtest_discover_tests(${ARG_NAME}
            PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
