# Price database look-ups beside a floor of plain binary searches.
if(TARGET model AND TARGET price_files)
    kursvang_add_benchmark(bench_model_prices ${CMAKE_CURRENT_LIST_DIR}/model_prices.cpp)
    target_link_libraries(bench_model_prices PRIVATE model price_files)
endif()
