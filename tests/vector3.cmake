zrt_add_test(NAME vector3_test SOURCES vector3_test.cpp LIBS zrt_plot CORE)
