target_link_libraries(bench_golf_frame PRIVATE game eng eng_headless)
target_compile_definitions(bench_golf_frame PRIVATE TW_ASSET_DIR="${TW_ASSET_DIR}"
                                                    TW_BENCH_REPLAY="${CMAKE_CURRENT_SOURCE_DIR}/golf_frame.jsonl")
