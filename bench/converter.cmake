# The converter's quiet run in process on the large customer, beside a floor
# that loads the same file and writes its XML through the model directly.
if(TARGET demo_data)
    kursvang_add_benchmark(bench_converter ${CMAKE_CURRENT_LIST_DIR}/converter.cpp)
    target_link_libraries(bench_converter PRIVATE demo_data)
endif()
