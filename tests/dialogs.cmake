# Settings dialogs: field conversions (no window), the template dialogs and the Set menu commands.
zrt_add_test(NAME dialog_numbers_test SOURCES dialog_numbers_test.cpp LIBS zrt_dialog_numbers CORE)
zrt_add_test(NAME template_dialog_test SOURCES template_dialog_test.cpp dialog_driver.h
             LIBS zrt_dialogs GUI QTEST)
zrt_add_test(NAME graph_dialog_test SOURCES graph_dialog_test.cpp dialog_driver.h
             LIBS zrt_dialogs GUI QTEST)
zrt_add_test(NAME project_dialog_test SOURCES project_dialog_test.cpp dialog_driver.h
             LIBS zrt_dialogs GUI QTEST)
zrt_add_test(NAME settings_commands_test SOURCES settings_commands_test.cpp dialog_driver.h
             LIBS zrt_dialogs GUI QTEST)
