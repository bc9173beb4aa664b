target_link_libraries(bench_ServicesBench PRIVATE eng)
target_compile_definitions(bench_ServicesBench PRIVATE
  TW_BENCH_FIXTURES="${CMAKE_SOURCE_DIR}/tests/engine/fixtures")
