zrt_add_test(NAME camera_test SOURCES camera_test.cpp LIBS zrt_camera CORE)
zrt_add_test(NAME palette_test SOURCES palette_test.cpp LIBS zrt_palette CORE)
zrt_add_test(NAME cube_view_test SOURCES cube_view_test.cpp LIBS zrt_view Qt6::Test GUI QTEST)
