# The document layer: the plot's file, unsaved state and history, without a window or display.
zrt_add_test(NAME plot_document_test SOURCES plot_document_test.cpp LIBS zrt_document QTEST)
