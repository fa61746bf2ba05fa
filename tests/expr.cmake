zrt_add_test(NAME expression_test SOURCES expression_test.cpp support/allocation_count.cpp LIBS zrt_expr CORE)
zrt_add_test(NAME expr_hint_test SOURCES expr_hint_test.cpp LIBS zrt_expr CORE)
zrt_add_test(NAME expr_library_test SOURCES expr_library_test.cpp LIBS zrt_expr CORE)
zrt_add_test(NAME expr_block_test SOURCES expr_block_test.cpp support/allocation_count.cpp LIBS zrt_expr CORE)
