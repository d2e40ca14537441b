# Installing and packaging, laid out as a Debian game: the launcher `noxa` in
# games/, the real program in a private folder, the tools in bin/, the pack
# under share/noxa, a desktop entry, icons and manual pages.
include(GNUInstallDirs)

set(NOXA_INSTALL_GAMESDIR "games" CACHE STRING "Where the noxa launcher goes (under the prefix)")
set(NOXA_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_LIBEXECDIR}/noxa" CACHE STRING
  "Where the game's program goes, out of the path (under the prefix)")
set(NOXA_INSTALL_PACKDIR "${CMAKE_INSTALL_DATADIR}/noxa" CACHE STRING "Where noxa.dat goes (under the prefix)")
set(NOXA_PACKAGE_MAINTAINER "noxa developers <noxa@localhost>" CACHE STRING "Maintainer of the Debian package")

# Directories the package creates get the usual modes whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The launcher finds the program and the pack relative to its own folder, so
# the tree works wherever it is unpacked (folders given as absolute paths
# stay where they are).
foreach(dir GAMESDIR PROGRAMDIR PACKDIR)
  if(IS_ABSOLUTE "${NOXA_INSTALL_${dir}}")
    set(full_${dir} "${NOXA_INSTALL_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${NOXA_INSTALL_${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH NOXA_LAUNCHER_TO_PROGRAM ${full_GAMESDIR} ${full_PROGRAMDIR}/noxa)
file(RELATIVE_PATH NOXA_LAUNCHER_TO_DATA ${full_GAMESDIR} ${full_PACKDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/noxa.in ${CMAKE_BINARY_DIR}/launcher/noxa @ONLY)

install(TARGETS noxa RUNTIME DESTINATION ${NOXA_INSTALL_PROGRAMDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/noxa DESTINATION ${NOXA_INSTALL_GAMESDIR})
install(TARGETS noxa-pack noxa-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(NOXA_BUILD_CONTENT)
  install(FILES ${RUN_DIR}/noxa.dat DESTINATION ${NOXA_INSTALL_PACKDIR})
else()
  # Without the content build a developer links a pack made elsewhere into
  # run/ to play and test; that pack (not the link) is what gets installed.
  install(CODE "
    set(pack \"${RUN_DIR}/noxa.dat\")
    if(EXISTS \"\${pack}\")
      get_filename_component(pack \"\${pack}\" REALPATH)
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${NOXA_INSTALL_PACKDIR}\" TYPE FILE
        RENAME noxa.dat FILES \"\${pack}\")
    else()
      message(STATUS \"No noxa.dat in ${RUN_DIR}: installing without the pack\")
    endif()")
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/noxa.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/noxa.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages, with the installed paths filled in and compressed as Debian
# ships them (plain when there is no gzip).
find_program(NOXA_GZIP gzip)
set(NOXA_MAN_PAGES "")
foreach(page noxa.6 noxa-pack.1 noxa-view.1)
  string(REGEX REPLACE ".*\\." "" section ${page})
  set(man ${CMAKE_BINARY_DIR}/man/${page})
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.in ${man} @ONLY)
  if(NOXA_GZIP)
    add_custom_command(OUTPUT ${man}.gz
      COMMAND ${NOXA_GZIP} -9 -n -f -k ${man}
      DEPENDS ${man}
      VERBATIM)
    list(APPEND NOXA_MAN_PAGES ${man}.gz)
    install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  else()
    install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
endforeach()
add_custom_target(noxa_man ALL DEPENDS ${NOXA_MAN_PAGES})

# `cpack -G DEB` in the build folder. The package's version is the game's own
# version text (revision and build date) in the form Debian accepts.
file(STRINGS ${CMAKE_SOURCE_DIR}/platform/main.cpp NOXA_VERSION_LINE REGEX "VERSION = \"[0-9]+_[0-9-]+\"")
if(NOXA_VERSION_LINE MATCHES "\"([0-9]+)_([0-9]+)-([0-9]+)-([0-9]+)\"")
  set(CPACK_PACKAGE_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}${CMAKE_MATCH_3}${CMAKE_MATCH_4}")
else()
  message(WARNING "No version text found in platform/main.cpp: the package's version is 0")
  set(CPACK_PACKAGE_VERSION "0")
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME noxa)
set(CPACK_PACKAGE_CONTACT "${NOXA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program and the tools load (objdump -p: NEEDED), by the
# Debian 12 packages that hold them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libgcc-s1, libgl1, libglew2.2, libglu1-mesa, libogg0, libpng16-16, libsdl1.2debian, libstdc++6, libtheora0, libvorbisfile3")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "first-person game at a demo party
Eleven compos start one after another at the Harmona summer party. Before
each one, get the visitors' bright lights and loud speakers switched off
with a flashlight, an electric gun, a radio that calls in the NOXA clip, a
megaphone and energy drinks. Earn ByteMoney at the burger counter, in the
pizza kitchen and by waking sleepers, buy upgrades, and look after your
bladder, sleep and hygiene.

The package holds the game, its generated content pack and the pack tools
noxa-pack and noxa-view.")
include(CPack)
