# The documentation: the links and pictures of README.md and docs/, and the zrt-cli reference
# against what zrt-cli --help names.
find_program(ZRT_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZRT_PYTHON3 NAMES python3)
add_test(NAME docs_test
         COMMAND ${ZRT_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/docs_test.py ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:zrt-cli>)
set_tests_properties(docs_test PROPERTIES LABELS core)
