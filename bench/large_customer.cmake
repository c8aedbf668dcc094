# The large customer the benchmarks share (500 shares x 200 movements), made
# by the demo generator.
if(TARGET demo_data)
    add_library(bench_large_customer INTERFACE)
    target_include_directories(bench_large_customer INTERFACE ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(bench_large_customer INTERFACE demo_data)
endif()
