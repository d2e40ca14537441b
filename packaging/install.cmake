# Installing and packaging, laid out as a Debian game: the launcher `noxa` in
# games/, the real program in a private folder, the tools in bin/, the pack
# under share/noxa, a desktop entry, icons and manual pages.
include(GNUInstallDirs)

set(NOXA_INSTALL_GAMESDIR "games" CACHE STRING "Where the noxa launcher goes (under the prefix)")
set(NOXA_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_LIBEXECDIR}/noxa" CACHE STRING
  "Where the game's program goes, out of the path (under the prefix)")
set(NOXA_INSTALL_PACKDIR "${CMAKE_INSTALL_DATADIR}/noxa" CACHE STRING "Where noxa.dat goes (under the prefix)")
set(NOXA_PACKAGE_MAINTAINER "noxa developers <developers@noxa-game.invalid>" CACHE STRING
  "Maintainer of the Debian packages (a packager puts their own address here)")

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

install(TARGETS noxa RUNTIME DESTINATION ${NOXA_INSTALL_PROGRAMDIR} COMPONENT game)
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/noxa DESTINATION ${NOXA_INSTALL_GAMESDIR} COMPONENT game)
# The pack tools go with the game, where a games package keeps its programs.
install(TARGETS noxa-pack noxa-view RUNTIME DESTINATION ${NOXA_INSTALL_GAMESDIR} COMPONENT game)

if(NOXA_BUILD_CONTENT)
  install(FILES ${RUN_DIR}/noxa.dat DESTINATION ${NOXA_INSTALL_PACKDIR} COMPONENT data)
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
    endif()" COMPONENT data)
endif()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/noxa.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/noxa.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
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
    install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT game)
  else()
    install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT game)
  endif()
endforeach()
add_custom_target(noxa_man ALL DEPENDS ${NOXA_MAN_PAGES})

include(${CMAKE_CURRENT_LIST_DIR}/debian/debian.cmake)
