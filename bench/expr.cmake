pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
add_executable(expr_bench expr_bench.cpp)
target_link_libraries(expr_bench PRIVATE zrt_expr benchmark::benchmark PkgConfig::MUPARSER)
