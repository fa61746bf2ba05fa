add_executable(implicit_bench implicit_bench.cpp)
target_link_libraries(implicit_bench PRIVATE benchmark::benchmark)
# The text goes to STL through zrt-cli, as a user's plot would.
add_dependencies(implicit_bench zrt-cli)
target_compile_definitions(implicit_bench PRIVATE ZRT_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                                  ZRT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                  ZRT_CLI="$<TARGET_FILE:zrt-cli>")
