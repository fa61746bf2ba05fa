add_executable(scene_bench scene_bench.cpp heap_count.cpp)
target_link_libraries(scene_bench PRIVATE zrt_render benchmark::benchmark)
