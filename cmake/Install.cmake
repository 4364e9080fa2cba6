# Where the program lives when installed: its own folder with the sound list
# beside it, found through the program's own path, and a link in bin/. Every
# path is fixed when the build is configured, from CMAKE_INSTALL_PREFIX.
include(GNUInstallDirs)

set(ORBIPHON_PROGRAM_DIR lib/orbiphon CACHE STRING
    "Folder of the program and the link to its sound list, relative to the prefix")
set(ORBIPHON_PROGRAM_FULL_DIR ${CMAKE_INSTALL_PREFIX}/${ORBIPHON_PROGRAM_DIR})
set(ORBIPHON_CONFIG_DIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/orbiphon)
set(ORBIPHON_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
set(ORBIPHON_STAGE ${PROJECT_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${ORBIPHON_STAGE})

# The links below and the manual page name the configured prefix.
install(CODE "
    if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
        message(FATAL_ERROR \"Configured for ${CMAKE_INSTALL_PREFIX}: to install elsewhere, \"
                            \"configure with -DCMAKE_INSTALL_PREFIX=\${CMAKE_INSTALL_PREFIX}\")
    endif()")

install(TARGETS orbiphon RUNTIME DESTINATION ${ORBIPHON_PROGRAM_DIR})

# Installs a link at destination/name to target, relative so that the tree
# still works when moved (out of a DESTDIR); the Debian package makes those
# between top-level folders absolute, as its policy wants.
function(orbiphon_install_link target destination name)
    cmake_path(ABSOLUTE_PATH destination BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX})
    file(RELATIVE_PATH relative ${destination} ${target})
    file(MAKE_DIRECTORY ${ORBIPHON_STAGE}/links/${destination})
    file(CREATE_LINK ${relative} ${ORBIPHON_STAGE}/links/${destination}/${name} SYMBOLIC)
    install(FILES ${ORBIPHON_STAGE}/links/${destination}/${name} DESTINATION ${destination})
endfunction()

# The sound list lives with the system's configuration, where the Debian
# package makes it a conffile whose edits upgrades keep.
install(FILES ${ORBIPHON_RESOURCES}/sounds.lst DESTINATION ${ORBIPHON_CONFIG_DIR})
orbiphon_install_link(${ORBIPHON_CONFIG_DIR}/sounds.lst ${ORBIPHON_PROGRAM_FULL_DIR} sounds.lst)
orbiphon_install_link(${ORBIPHON_PROGRAM_FULL_DIR}/orbiphon ${CMAKE_INSTALL_FULL_BINDIR} orbiphon)

# The desktop entry, its icon and the software centres' metainfo share one id.
set(ORBIPHON_APP_ID org.example.Orbiphon)
install(FILES ${ORBIPHON_RESOURCES}/${ORBIPHON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The entry users copy into their autostart folder; it asks the session not to
# restart the panel as well.
install(FILES ${ORBIPHON_RESOURCES}/autostart/${ORBIPHON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/orbiphon/autostart)
set(ORBIPHON_HOMEPAGE "https://example.org/orbiphon"
    CACHE STRING "Home page named in the software centres' metainfo")
configure_file(${ORBIPHON_RESOURCES}/${ORBIPHON_APP_ID}.metainfo.xml.in
               ${ORBIPHON_STAGE}/${ORBIPHON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ORBIPHON_STAGE}/${ORBIPHON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 48 64 128 256)
    install(FILES ${ORBIPHON_RESOURCES}/icons/orbiphon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${ORBIPHON_APP_ID}.png)
endforeach()
install(FILES ${ORBIPHON_RESOURCES}/orbiphon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ORBIPHON_APP_ID}.svg)

# Installs a configured text file compressed, without a time stamp in it, so
# the same sources give the same package.
find_program(GZIP gzip REQUIRED)
function(orbiphon_install_gzipped template name destination)
    configure_file(${template} ${ORBIPHON_STAGE}/${name} @ONLY)
    add_custom_command(
        OUTPUT ${ORBIPHON_STAGE}/${name}.gz
        COMMAND ${GZIP} -9nkf ${name}
        DEPENDS ${ORBIPHON_STAGE}/${name}
        WORKING_DIRECTORY ${ORBIPHON_STAGE}
        VERBATIM)
    add_custom_target(orbiphon_${name}_gz ALL DEPENDS ${ORBIPHON_STAGE}/${name}.gz)
    install(FILES ${ORBIPHON_STAGE}/${name}.gz DESTINATION ${destination})
endfunction()

orbiphon_install_gzipped(${PROJECT_SOURCE_DIR}/docs/orbiphon.1.in orbiphon.1 ${CMAKE_INSTALL_MANDIR}/man1)
