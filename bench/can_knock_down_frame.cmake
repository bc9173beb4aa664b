target_link_libraries(bench_can_knock_down_frame PRIVATE game eng eng_headless)
target_compile_definitions(bench_can_knock_down_frame PRIVATE TW_ASSET_DIR="${TW_ASSET_DIR}")
