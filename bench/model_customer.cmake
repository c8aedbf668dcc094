# A customer of 500 shares with 200 movements each saved and loaded through the model, beside a floor of the
# same bytes, and the share-gains operation through the calculation bridge on it.
if(TARGET bench_large_customer)
    kursvang_add_benchmark(bench_model_customer ${CMAKE_CURRENT_LIST_DIR}/model_customer.cpp)
    target_link_libraries(bench_model_customer PRIVATE model bench_large_customer)
endif()
