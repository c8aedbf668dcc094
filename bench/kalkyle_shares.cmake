# A married couple with 500 shares of 200 movements each through the calculation
# library's exports (hand-in, share gains, read-back of every sales line), beside
# a floor that copies and sorts the same movements.
kursvang_add_benchmark(bench_kalkyle_shares ${CMAKE_CURRENT_LIST_DIR}/kalkyle_shares.cpp)
target_link_libraries(bench_kalkyle_shares PRIVATE Kalkyle)
