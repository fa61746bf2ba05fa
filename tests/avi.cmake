# AVI recordings through FFmpeg, read back with libavformat; the drawing pass runs headless.
if(NOT ZRT_CORE_ONLY)
  zrt_add_test(NAME avi_writer_test SOURCES avi_writer_test.cpp avi_reader.cpp
               LIBS zrt_video zrt_headless PkgConfig::FFMPEG)
  zrt_add_test(NAME compression_dialog_test SOURCES compression_dialog_test.cpp
               LIBS zrt_video_dialog)
  zrt_add_test(NAME avi_cli_test SOURCES avi_cli_test.cpp avi_reader.cpp LIBS PkgConfig::FFMPEG)
  target_compile_definitions(avi_cli_test PRIVATE ZRT_CLI_PATH="$<TARGET_FILE:zrt-cli>")
  add_dependencies(avi_cli_test zrt-cli)
  foreach(test avi_writer_test compression_dialog_test avi_cli_test)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 DISPLAY=unset: WAYLAND_DISPLAY=unset: QT_QPA_PLATFORM=set:offscreen)
  endforeach()
endif()
