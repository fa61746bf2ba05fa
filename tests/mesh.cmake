zrt_add_test(NAME mesh_test SOURCES mesh_test.cpp LIBS zrt_plot CORE)
