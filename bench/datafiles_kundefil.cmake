# A customer of 500 shares with 200 movements each written as a full customer
# file and read back, beside a floor that writes and reads the same bytes.
if(TARGET datafiles)
    kursvang_add_benchmark(bench_datafiles_kundefil ${CMAKE_CURRENT_LIST_DIR}/datafiles_kundefil.cpp)
    target_link_libraries(bench_datafiles_kundefil PRIVATE datafiles)
endif()
