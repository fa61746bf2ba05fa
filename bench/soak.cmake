# Not a Google Benchmark program: tools/soak-play runs the window's soak under Xvfb.
add_executable(window_soak window_soak.cpp)
target_link_libraries(window_soak PRIVATE zrt_app)
