add_executable(vector_bench vector_bench.cpp)
target_link_libraries(vector_bench PRIVATE zrt_render benchmark::benchmark)
