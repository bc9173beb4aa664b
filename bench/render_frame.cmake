target_link_libraries(bench_render_frame PRIVATE eng eng_sdl PkgConfig::SDL2)
