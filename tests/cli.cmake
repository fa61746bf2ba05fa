# zrt-cli run as a script runs it; the drawing commands need no display server.
zrt_add_test(NAME cli_test SOURCES cli_test.cpp CORE)
# The plots of examples/: their boxes, their closed meshes, their lines in the guide.
zrt_add_test(NAME gallery_test SOURCES gallery_test.cpp CORE)
if(NOT ZRT_CORE_ONLY)
  zrt_add_test(NAME scene_cli_test SOURCES scene_cli_test.cpp LIBS Qt6::Gui)
  zrt_add_test(NAME avi_cli_test SOURCES avi_cli_test.cpp avi_reader.cpp LIBS PkgConfig::FFMPEG)
  zrt_add_test(NAME video_cli_test SOURCES video_cli_test.cpp video_reader.cpp
               LIBS PkgConfig::FFMPEG)
  # The messages' language, which the window's translations give zrt-cli.
  zrt_add_test(NAME cli_language_test SOURCES cli_language_test.cpp)
  # The web page opened in headless Chromium, where it is installed, beside png's picture.
  zrt_add_test(NAME web_page_cli_test SOURCES web_page_cli_test.cpp LIBS zrt_plot Qt6::Gui)
  # Under fontconfig configurations of its own that prefer other families.
  zrt_add_test(NAME picture_font_cli_test SOURCES picture_font_cli_test.cpp)
  # zrt-cli itself picks the offscreen platform; the reader of its pictures is told to.
  set_property(TEST scene_cli_test APPEND PROPERTY ENVIRONMENT_MODIFICATION
               DISPLAY=unset: WAYLAND_DISPLAY=unset:)
  set_property(TEST avi_cli_test APPEND PROPERTY ENVIRONMENT_MODIFICATION
               DISPLAY=unset: WAYLAND_DISPLAY=unset: QT_QPA_PLATFORM=set:offscreen)
  set_property(TEST video_cli_test picture_font_cli_test web_page_cli_test APPEND PROPERTY ENVIRONMENT_MODIFICATION
               DISPLAY=unset: WAYLAND_DISPLAY=unset:)
endif()
foreach(test cli_test gallery_test scene_cli_test avi_cli_test video_cli_test
             picture_font_cli_test web_page_cli_test cli_language_test)
  if(TARGET ${test})
    target_compile_definitions(${test} PRIVATE ZRT_CLI_PATH="$<TARGET_FILE:zrt-cli>")
    add_dependencies(${test} zrt-cli)
  endif()
endforeach()
# Every file zrt-cli writes, replaced on a full disk (a small tmpfs where the test may mount one),
# killed half way, two at once, read-only, through a link and onto FILE itself.
if(NOT ZRT_CORE_ONLY)
  zrt_add_test(NAME replace_cli_test SOURCES replace_cli_test.cpp)
  set_property(TEST replace_cli_test APPEND PROPERTY ENVIRONMENT_MODIFICATION
               DISPLAY=unset: WAYLAND_DISPLAY=unset:)
  target_compile_definitions(replace_cli_test PRIVATE ZRT_CLI_PATH="$<TARGET_FILE:zrt-cli>")
  add_dependencies(replace_cli_test zrt-cli)
endif()
# The messages these tests expect are the program's own Japanese, whatever language the
# machine running them speaks.
foreach(test cli_test gallery_test scene_cli_test avi_cli_test video_cli_test
             picture_font_cli_test web_page_cli_test replace_cli_test)
  if(TEST ${test})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION LANGUAGE=unset:)
  endif()
endforeach()
