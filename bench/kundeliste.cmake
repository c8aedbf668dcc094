# The customer list at 5,000 and 20,000 customers, its window and its floors.
if(TARGET demo_data AND TARGET datafiles_qt)
    kursvang_add_benchmark(bench_kundeliste ${CMAKE_CURRENT_LIST_DIR}/kundeliste.cpp)
    target_link_libraries(bench_kundeliste PRIVATE datafiles_qt demo_data)
endif()
