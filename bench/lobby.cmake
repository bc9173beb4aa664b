target_link_libraries(bench_lobby PRIVATE game eng eng_headless)
target_compile_definitions(bench_lobby PRIVATE TW_ASSET_DIR="${TW_ASSET_DIR}")
