#The large customer the benchmarks share(500 shares x 200 movements).
add_library(bench_large_customer STATIC ${CMAKE_CURRENT_LIST_DIR} / large_customer.cpp)
    target_include_directories(bench_large_customer PUBLIC ${CMAKE_CURRENT_LIST_DIR})
        target_link_libraries(bench_large_customer PUBLIC model)
