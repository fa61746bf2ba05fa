add_executable(implicit_bench implicit_bench.cpp)
target_link_libraries(implicit_bench PRIVATE zrt_io benchmark::benchmark)
target_compile_definitions(implicit_bench PRIVATE ZRT_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                                  ZRT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
