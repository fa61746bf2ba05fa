# Files in and out: the settings file, DXF, meshes, packed DIBs, the video containers and GIF
# palettes.
# The DXF read-back uses the system's python3, beside which Debian installs ezdxf.
find_program(ZRT_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZRT_PYTHON3 NAMES python3)
zrt_add_test(NAME settings_file_test SOURCES settings_file_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME scan_number_test SOURCES scan_number_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME frame_rate_test SOURCES frame_rate_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME web_page_test SOURCES web_page_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME dxf_writer_test SOURCES dxf_writer_test.cpp LIBS zrt_io CORE)
target_compile_definitions(dxf_writer_test PRIVATE ZRT_PYTHON3="${ZRT_PYTHON3}")
# STL, OBJ, PLY, glTF and 3MF files, read back by Debian's meshio, assimp and lib3mf.
zrt_add_test(NAME mesh_export_test SOURCES mesh_export_test.cpp support/allocation_count.cpp
             LIBS zrt_io CORE)
target_compile_definitions(mesh_export_test PRIVATE ZRT_PYTHON3="${ZRT_PYTHON3}")
# 3MF files are read back by lib3mf and their archives by libzip; glTF files are checked by the
# Khronos validator where node and the validator (tools/install-deps puts it beside the user's
# cache) are there.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZRT_TEST_3MF REQUIRED IMPORTED_TARGET lib3MF libzip)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(mesh_export_test PRIVATE PkgConfig::ZRT_TEST_3MF nlohmann_json::nlohmann_json)
set_property(TEST mesh_export_test APPEND PROPERTY ENVIRONMENT
             "LSAN_OPTIONS=fast_unwind_on_malloc=0:suppressions=${CMAKE_SOURCE_DIR}/tools/lsan-suppressions.txt")
find_program(ZRT_NODE NAMES node nodejs)
set(ZRT_GLTF_VALIDATOR "$ENV{HOME}/.cache/zrt-node/node_modules/gltf-validator"
    CACHE PATH "the gltf-validator module that checks the glTF files")
if(ZRT_NODE AND EXISTS "${ZRT_GLTF_VALIDATOR}")
  target_compile_definitions(mesh_export_test PRIVATE ZRT_NODE="${ZRT_NODE}"
                             ZRT_GLTF_VALIDATOR="${ZRT_GLTF_VALIDATOR}")
endif()
# The model of a 3MF file compressed in blocks on several threads, read back by zlib.
zrt_add_test(NAME block_deflate_test SOURCES block_deflate_test.cpp LIBS zrt_io CORE)
find_package(ZLIB REQUIRED)
target_link_libraries(block_deflate_test PRIVATE ZLIB::ZLIB)
zrt_add_test(NAME frame_dib_test SOURCES frame_dib_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME video_format_test SOURCES video_format_test.cpp LIBS zrt_io CORE)
zrt_add_test(NAME gif_palette_test SOURCES gif_palette_test.cpp support/allocation_count.cpp
             LIBS zrt_io CORE)
# Replacing a file: every kind of target, failures, signals and a full disk (a small tmpfs where
# the test may mount one, as root may), through every writer of the library.
zrt_add_test(NAME replace_file_test SOURCES replace_file_test.cpp LIBS zrt_io CORE)
