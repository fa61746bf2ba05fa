zrt_add_test(NAME main_frame_test SOURCES main_frame_test.cpp LIBS zrt_app Qt6::Test GUI QTEST)
zrt_add_test(NAME qt_prompts_test SOURCES qt_prompts_test.cpp LIBS zrt_app Qt6::Test GUI QTEST)
