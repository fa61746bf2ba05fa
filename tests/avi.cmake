zrt_add_test(NAME avi_writer_test SOURCES avi_writer_test.cpp
             LIBS zrt_video zrt_headless PkgConfig::FFMPEG)
