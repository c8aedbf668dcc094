# Print layout of a 200-page table report and its PDF output, beside a floor
# that only measures the same strings with the same font metrics.
if(TARGET print)
    kursvang_add_benchmark(bench_print_layout ${CMAKE_CURRENT_LIST_DIR}/print_layout.cpp)
    target_link_libraries(bench_print_layout PRIVATE print)
endif()
