zrt_add_test(NAME plot_model_test SOURCES plot_model_test.cpp LIBS zrt_plot CORE)
