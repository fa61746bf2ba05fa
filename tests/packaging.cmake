# The manual pages and the completion against what zrt-cli says it takes, and the Debian
# package built from the tree and put through the validators.
if(NOT ZRT_CORE_ONLY)
  add_test(NAME man_pages_test
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/man_pages_test.sh $<TARGET_FILE:zrt-cli>
                   ${CMAKE_BINARY_DIR}/docs/man)
  add_test(NAME completion_test
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/completion_test.sh $<TARGET_FILE:zrt-cli>
                   ${CMAKE_SOURCE_DIR}/cli/zrt-cli.bash-completion)
  add_test(NAME package_test
           COMMAND ${CMAKE_SOURCE_DIR}/packaging/check-package ${CMAKE_BINARY_DIR}
                   ${ZRT_VERSION_STRING} ${ZRT_RELEASE_DATE} ${ZRT_APPSTREAM_ID})
  # They need the whole build, as the window's tests do, so they share its label.
  set_tests_properties(man_pages_test completion_test package_test PROPERTIES LABELS gui)
endif()
