# The Debian package, built by `cpack` from the install rules.
set(ORBIPHON_MAINTAINER "Orbiphon developers <orbiphon@example.org>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbiphon)
set(CPACK_PACKAGE_CONTACT ${ORBIPHON_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "badge panel with clock and free-resource meter")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Orbiphon is a small desktop accessory: a narrow black panel that shows a\n"
    "badge, the time of day and a bar meter of the free system resources (memory\n"
    "and swap), refreshed once a second. A click on the badge plays a sound picked\n"
    "at random from a list file; a click on the panel opens a dialog that keeps the\n"
    "panel in front of all other windows. Its texts are German.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links (Qt, the C++ run-time) come from
# dpkg-shlibdeps; these are loaded at run time or read as data. libcanberra is
# loaded with the first sound (Debian 13 names it libcanberra0t64).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, libcanberra0 | libcanberra0t64, libcanberra-pulse, sound-theme-freedesktop, fonts-dejavu-core, fonts-dejavu-extra")

# Debian wants a copyright file and a changelog.
set(ORBIPHON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orbiphon)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${ORBIPHON_DOC_DIR})
orbiphon_install_gzipped(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in changelog ${ORBIPHON_DOC_DIR})

# The package holds every rule that names no component ("Unspecified") and the
# sound list as a conffile in /etc, not the plain file of `cmake --install`
# (see Install.cmake).
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};conffile_sound_list;/")
file(WRITE ${ORBIPHON_STAGE}/conffiles "${ORBIPHON_CONFIG_DIR}/sounds.lst\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ORBIPHON_STAGE}/conffiles)

include(CPack)
