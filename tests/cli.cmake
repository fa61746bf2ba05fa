zrt_add_test(NAME cli_test SOURCES cli_test.cpp CORE)
target_compile_definitions(cli_test PRIVATE ZRT_CLI_PATH="$<TARGET_FILE:zrt-cli>")
add_dependencies(cli_test zrt-cli)
