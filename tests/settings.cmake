zrt_add_test(NAME settings_file_test SOURCES settings_file_test.cpp LIBS zrt_settings_file CORE)
