# AVI recordings through FFmpeg, read back with libavformat; the drawing pass runs headless.
if(NOT ZRT_CORE_ONLY)
  zrt_add_test(NAME avi_recorder_test SOURCES avi_recorder_test.cpp avi_reader.cpp
               LIBS zrt_record zrt_render PkgConfig::FFMPEG)
  set_property(TEST avi_recorder_test APPEND PROPERTY ENVIRONMENT_MODIFICATION
               DISPLAY=unset: WAYLAND_DISPLAY=unset: QT_QPA_PLATFORM=set:offscreen)
endif()
# Orbit videos through FFmpeg, read back with ffprobe and libavcodec.
if(NOT ZRT_CORE_ONLY)
  zrt_add_test(NAME video_recorder_test SOURCES video_recorder_test.cpp video_reader.cpp
               LIBS zrt_record zrt_render PkgConfig::FFMPEG)
  set_property(TEST video_recorder_test APPEND PROPERTY ENVIRONMENT_MODIFICATION
               DISPLAY=unset: WAYLAND_DISPLAY=unset: QT_QPA_PLATFORM=set:offscreen)
endif()
