add_executable(mesh_bench mesh_bench.cpp heap_count.cpp)
target_link_libraries(mesh_bench PRIVATE zrt_io benchmark::benchmark)
target_compile_definitions(mesh_bench PRIVATE ZRT_BINARY_DIR="${CMAKE_BINARY_DIR}")
