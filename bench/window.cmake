# Not a Google Benchmark program: Play in the real window beside scene_bench's floor, under Xvfb.
add_executable(window_play window_play.cpp)
target_link_libraries(window_play PRIVATE zrt_app)
add_dependencies(window_play scene_bench)
