# Files in and out: the settings file, DXF, meshes, packed DIBs, the video containers and GIF
# palettes.
# The DXF read-back uses the system's python3, beside which Debian installs ezdxf.
find_program(ZRT_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZRT_PYTHON3 NAMES python3)
zrt_add_test(NAME settings_file_test SOURCES settings_file_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME scan_number_test SOURCES scan_number_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME dxf_writer_test SOURCES dxf_writer_test.cpp LIBS zrt_io CORE)
target_compile_definitions(dxf_writer_test PRIVATE ZRT_PYTHON3="${ZRT_PYTHON3}")
# STL, OBJ and PLY files, read back by Debian's meshio and by assimp.
zrt_add_test(NAME mesh_export_test SOURCES mesh_export_test.cpp support/allocation_count.cpp
             LIBS zrt_io CORE)
target_compile_definitions(mesh_export_test PRIVATE ZRT_PYTHON3="${ZRT_PYTHON3}")
zrt_add_test(NAME frame_dib_test SOURCES frame_dib_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME video_format_test SOURCES video_format_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME gif_palette_test SOURCES gif_palette_test.cpp support/allocation_count.cpp
             LIBS zrt_io CORE)
# Replacing a file: every kind of target, failures, signals and a full disk (a small tmpfs where
# the test may mount one, as root may), through every writer of the library.
zrt_add_test(NAME replace_file_test SOURCES replace_file_test.cpp LIBS zrt_io CORE)
