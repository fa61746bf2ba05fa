# The drawing pass rendered headless: needs GL (so not CORE) but no display server.
if(NOT ZRT_CORE_ONLY)
  foreach(test scene_test scene_first_pass_test)
    zrt_add_test(NAME ${test} SOURCES ${test}.cpp LIBS zrt_headless)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 DISPLAY=unset: WAYLAND_DISPLAY=unset: QT_QPA_PLATFORM=set:offscreen)
  endforeach()
endif()

if(NOT ZRT_CORE_ONLY)
  zrt_add_test(NAME scene_cli_test SOURCES scene_cli_test.cpp LIBS Qt6::Gui)
  target_compile_definitions(scene_cli_test PRIVATE ZRT_CLI_PATH="$<TARGET_FILE:zrt-cli>")
  add_dependencies(scene_cli_test zrt-cli)
  set_property(TEST scene_cli_test APPEND PROPERTY ENVIRONMENT_MODIFICATION
               DISPLAY=unset: WAYLAND_DISPLAY=unset:)
endif()
