# The read-back test uses the system's python3, beside which Debian installs ezdxf.
find_program(ZRT_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZRT_PYTHON3 NAMES python3)
zrt_add_test(NAME dxf_writer_test SOURCES dxf_writer_test.cpp LIBS zrt_dxf CORE)
target_compile_definitions(dxf_writer_test PRIVATE ZRT_PYTHON3="${ZRT_PYTHON3}")
