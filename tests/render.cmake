# The drawing pass rendered headless, with and without the view preferences: needs GL (so not
# CORE) but no display server. The kept meshes are compared with the stream on the example
# files, which zrt_io reads.
if(NOT ZRT_CORE_ONLY)
  foreach(test scene_test scene_first_pass_test kept_mesh_drawing_test view_options_test
               vector_picture_test colour_bar_test axis_labels_test
               vector_writers_test)
    zrt_add_test(NAME ${test} SOURCES ${test}.cpp LIBS zrt_render zrt_io)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 DISPLAY=unset: WAYLAND_DISPLAY=unset: QT_QPA_PLATFORM=set:offscreen)
  endforeach()
endif()
