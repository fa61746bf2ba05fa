# The model layer: plot model, grid walk, kept mesh, vector maths, camera steps, the fitted view
# box, UTF-8 cuts, the head light, the axes' ticks and edges and the parameter t's steps (no
# window, no GL).
foreach(test plot_model_test mesh_test kept_mesh_test vector3_test camera_test utf8_test
             view_box_fit_test head_light_test axis_ticks_test box_axes_test weld_test
             plot_parameter_test draw_warnings_test colour_maps_test cpu_quota_test
             compiled_plot_test implicit_surface_test see_through_order_test)
  zrt_add_test(NAME ${test} SOURCES ${test}.cpp LIBS zrt_plot CORE)
endforeach()
