# A bond session of 1,000 bonds with 100 movements each through the calculation
# library's exports, beside a floor that copies and sorts the same records.
kursvang_add_benchmark(bench_kalkyle_bonds ${CMAKE_CURRENT_LIST_DIR}/kalkyle_bonds.cpp)
target_link_libraries(bench_kalkyle_bonds PRIVATE Kalkyle)
