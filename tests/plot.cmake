# The model layer: plot model, grid walk, vector maths and camera steps (no window, no GL).
foreach(test plot_model_test mesh_test vector3_test camera_test)
  zrt_add_test(NAME ${test} SOURCES ${test}.cpp LIBS zrt_plot CORE)
endforeach()
