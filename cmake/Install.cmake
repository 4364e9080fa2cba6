# Where the program lives when installed: its own folder under lib/ with the
# sound list beside it, found through the program's own path, and a link in bin/.
include(GNUInstallDirs)

set(ORBIPHON_PROGRAM_DIR lib/orbiphon)
set(ORBIPHON_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
set(ORBIPHON_STAGE ${PROJECT_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${ORBIPHON_STAGE})

install(TARGETS orbiphon RUNTIME DESTINATION ${ORBIPHON_PROGRAM_DIR})
# An install that strips (`--strip`, and the package) strips as Debian does:
# the compilers' .comment and the .note section go with the symbols.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ORBIPHON_PROGRAM_DIR}/$<TARGET_FILE_NAME:orbiphon>\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
# The sound list. A plain install puts it beside the program. The Debian package
# keeps it in /etc instead, where dpkg preserves an administrator's edits on
# upgrades, with a link beside the program (Package.cmake picks that component);
# absolute, as Debian wants links from one top-level folder into another.
set(ORBIPHON_CONFIG_DIR /etc/orbiphon)
install(FILES ${ORBIPHON_RESOURCES}/sounds.lst DESTINATION ${ORBIPHON_PROGRAM_DIR}
        COMPONENT plain_sound_list)
install(FILES ${ORBIPHON_RESOURCES}/sounds.lst DESTINATION ${ORBIPHON_CONFIG_DIR}
        COMPONENT conffile_sound_list EXCLUDE_FROM_ALL)
file(MAKE_DIRECTORY ${ORBIPHON_STAGE}/conffile)
file(CREATE_LINK ${ORBIPHON_CONFIG_DIR}/sounds.lst ${ORBIPHON_STAGE}/conffile/sounds.lst SYMBOLIC)
install(FILES ${ORBIPHON_STAGE}/conffile/sounds.lst DESTINATION ${ORBIPHON_PROGRAM_DIR}
        COMPONENT conffile_sound_list EXCLUDE_FROM_ALL)

# Relative, so the installed tree still works when moved, e.g. out of a DESTDIR.
file(RELATIVE_PATH ORBIPHON_LINK_TARGET /${CMAKE_INSTALL_BINDIR} /${ORBIPHON_PROGRAM_DIR}/orbiphon)
file(CREATE_LINK ${ORBIPHON_LINK_TARGET} ${ORBIPHON_STAGE}/orbiphon SYMBOLIC)
install(FILES ${ORBIPHON_STAGE}/orbiphon DESTINATION ${CMAKE_INSTALL_BINDIR})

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

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
