# Every report of the report table on the large customer with its bonds,
# beside a floor of the run's calculation questions and string measuring.
if(TARGET bench_large_customer AND TARGET reports)
    kursvang_add_benchmark(bench_reports ${CMAKE_CURRENT_LIST_DIR}/reports.cpp)
    target_link_libraries(bench_reports PRIVATE reports bench_large_customer Qt6::Widgets)
endif()
