target_link_libraries(bench_goal_kick_frame PRIVATE game eng eng_headless)
target_compile_definitions(bench_goal_kick_frame PRIVATE TW_BENCH_FIXTURES="${CMAKE_SOURCE_DIR}/tests/game/fixtures")
