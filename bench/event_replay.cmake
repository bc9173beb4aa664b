target_link_libraries(bench_event_replay PRIVATE desktop game eng eng_headless box2d::box2d)
target_compile_definitions(bench_event_replay PRIVATE TW_BENCH_ASSETS="${TW_ASSET_DIR}"
                           TW_BENCH_PLAYS="${CMAKE_CURRENT_SOURCE_DIR}/plays")
