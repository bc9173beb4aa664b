target_link_libraries(bench_basketball_frame PRIVATE game eng eng_headless nlohmann_json::nlohmann_json)
target_compile_definitions(bench_basketball_frame PRIVATE TW_BENCH_ASSETS="${TW_ASSET_DIR}"
                           TW_BENCH_PLAY="${CMAKE_CURRENT_SOURCE_DIR}/basketball_frame.jsonl")
