add_executable(video_bench video_bench.cpp)
target_link_libraries(video_bench PRIVATE zrt_video benchmark::benchmark)
