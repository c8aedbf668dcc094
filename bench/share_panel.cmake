# The share panel on the large customer beside its floor.
if(TARGET bench_large_customer)
    kursvang_add_benchmark(bench_share_panel ${CMAKE_CURRENT_LIST_DIR}/share_panel.cpp)
    target_link_libraries(bench_share_panel PRIVATE ui bench_large_customer)
endif()
