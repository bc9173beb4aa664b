target_link_libraries(bench_server_load PRIVATE tw_server_load)
target_compile_definitions(bench_server_load PRIVATE
  TW_SERVER_BINARY="$<TARGET_FILE:tumblewick-server>")
add_dependencies(bench_server_load tumblewick-server)
