zrt_add_test(NAME frame_dib_test SOURCES frame_dib_test.cpp LIBS zrt_dib CORE)
