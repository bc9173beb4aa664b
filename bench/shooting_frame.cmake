target_link_libraries(bench_shooting_frame PRIVATE game eng eng_headless)
target_compile_definitions(bench_shooting_frame PRIVATE TW_ASSET_DIR="${TW_ASSET_DIR}")
