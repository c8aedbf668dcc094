# The converter's quiet run in process on the large customer, beside a floor
# that loads the same file and writes its XML through the model directly.
if(TARGET ui AND TARGET demo_data)
    kursvang_add_benchmark(bench_converter ${CMAKE_CURRENT_LIST_DIR}/converter.cpp)
    target_link_libraries(bench_converter PRIVATE ui demo_data)
endif()
# The converter as a process and its growth: the programs it starts.
if(TARGET bench_converter AND TARGET KursvangKonverter AND TARGET make-demo)
    target_compile_definitions(bench_converter PRIVATE KURSVANG_KONVERTER="$<TARGET_FILE:KursvangKonverter>"
                                                       KURSVANG_MAKE_DEMO="$<TARGET_FILE:make-demo>")
    add_dependencies(bench_converter KursvangKonverter make-demo)
endif()
