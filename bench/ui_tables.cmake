# The table manager on the large customer, step by step beside its floors.
if(TARGET bench_large_customer)
    kursvang_add_benchmark(bench_tables ${CMAKE_CURRENT_LIST_DIR}/ui_tables.cpp)
    target_link_libraries(bench_tables PRIVATE ui bench_large_customer)
endif()
