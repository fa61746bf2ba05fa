# The model layer: plot model, grid walk, kept mesh, vector maths, camera steps, the fitted view
# box and UTF-8 cuts (no window, no GL).
foreach(test plot_model_test mesh_test kept_mesh_test vector3_test camera_test utf8_test
             view_box_fit_test)
  zrt_add_test(NAME ${test} SOURCES ${test}.cpp LIBS zrt_plot CORE)
endforeach()
