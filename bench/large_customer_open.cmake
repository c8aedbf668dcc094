# The first opening of the large customer and the first filling of its share
# panel, each in a fresh process, beside later ones in the same process.
if(TARGET ui AND TARGET demo_data)
    # Its own main: it is also the child it starts.
    add_executable(bench_large_customer_open ${CMAKE_CURRENT_LIST_DIR}/large_customer_open.cpp)
    target_link_libraries(bench_large_customer_open PRIVATE benchmark::benchmark ui demo_data)
endif()
