# Object streams: 1,000,000 small records written and read back, beside a
# floor of the same bytes through plain buffered stdio.
kursvang_add_benchmark(bench_foundation_streams ${CMAKE_CURRENT_SOURCE_DIR}/foundation_streams.cpp)
target_link_libraries(bench_foundation_streams PRIVATE foundation)
