# The Debian package: `cmake --build build --target package` (or `make package`) writes
# zrt_<version>_<arch>.deb into the build folder.

# No address or web site of the project exists yet; these name none that could be mistaken for
# one (.invalid never resolves) until they are given at configure time.
set(ZRT_PACKAGE_MAINTAINER "ZRT Project <zrt@zrt.invalid>" CACHE STRING
    "the package's Maintainer field: a name and an e-mail address")
set(ZRT_HOMEPAGE "https://zrt.invalid/" CACHE STRING
    "the project's web site, ending in /; the metainfo's screenshot is looked for under it")
# AppStream's component id: the reverse of the project's domain, here of the placeholder's. It
# names the program in the software centres, so the project's own replaces it before a release
# reaches one, and then stays.
set(ZRT_APPSTREAM_ID invalid.zrt.zrt)

# Debian wants a copyright file and, for a package without a Debian revision, changelog.gz.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                   COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog
                           > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(zrt_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zrt)
set(CPACK_PACKAGE_VERSION ${ZRT_VERSION_STRING})
set(CPACK_PACKAGE_VENDOR "ZRT Project")
set(CPACK_PACKAGE_CONTACT ${ZRT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3-D plotter for parametric surfaces")
set(CPACK_PACKAGE_DESCRIPTION [=[
ZRT draws up to two surfaces given as three expressions X(u, v), Y(u, v) and
Z(u, v) of two parameters, each over a range with a number of divisions, in a
perspective view from a camera that orbits the middle of a box. The surfaces
are coloured by three more expressions or by their orientation, shaded or as a
wire frame, optionally lit, with axes and smooth edges.

All settings live in a small text file (*.zrt). The mesh can be exported as
DXF, STL, OBJ or PLY, the turning camera recorded as AVI or as an orbit video
(MP4, Matroska, WebM, GIF, APNG), and the picture saved or copied to the
clipboard. The window speaks Japanese or English.

The package also holds zrt-cli, which evaluates expressions, checks settings
files and writes the same pictures, meshes and videos without a display.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZRT_HOMEPAGE})
# The libraries come from the binaries; the fonts of the pictures and the Japanese interface are
# asked for by name (they are loaded from their files), and so are Qt's platform plug-ins,
# without which the window cannot start (no binary links them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-cjk, qt6-qpa-plugins")

include(CPack)
