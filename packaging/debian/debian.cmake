# The Debian packages, made by `cpack -G DEB` (scripts/package.sh makes the
# build for them): noxa (the programs, the launcher, the desktop entry, the
# icons, the manual pages, the AppStream metainfo) and noxa-data
# (Architecture: all, the pack), both at the release number NOXA_RELEASE.
# Each carries its copyright file and changelog under /usr/share/doc.
#
# The changelog holds an entry per release (packaging/debian/changelog); a
# build between releases gets an entry of its own on top, dated by its
# commit, and so does the AppStream metainfo's release list.

set(NOXA_APPSTREAM_ID org.noxa_game.noxa)
set(NOXA_DEB_DIR ${CMAKE_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${NOXA_DEB_DIR})

# --- The commit's time: the dates of a development build ----------------------------
set(NOXA_COMMIT_EPOCH "")
if(GIT_FOUND AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE NOXA_COMMIT_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()

# --- Changelog --------------------------------------------------------------------------
file(READ ${CMAKE_CURRENT_LIST_DIR}/changelog NOXA_CHANGELOG)
if(NOT NOXA_RELEASE STREQUAL PROJECT_VERSION AND NOXA_COMMIT_EPOCH)
  execute_process(COMMAND date -u -R -d @${NOXA_COMMIT_EPOCH} OUTPUT_VARIABLE commit_date
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "[0-9a-f]+$" commit "${NOXA_RELEASE}")
  set(NOXA_CHANGELOG "noxa (${NOXA_RELEASE}) UNRELEASED; urgency=medium

  * Development build of commit ${commit}, after release ${PROJECT_VERSION}.

 -- ${NOXA_PACKAGE_MAINTAINER}  ${commit_date}

${NOXA_CHANGELOG}")
endif()
file(WRITE ${NOXA_DEB_DIR}/changelog "${NOXA_CHANGELOG}")
find_program(NOXA_GZIP gzip)
execute_process(COMMAND ${NOXA_GZIP} -9 -n -c ${NOXA_DEB_DIR}/changelog
  OUTPUT_FILE ${NOXA_DEB_DIR}/changelog.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_CURRENT_LIST_DIR}/noxa.metainfo.xml.in)

# --- AppStream metainfo, its releases from the changelog ---------------------------------
set(NOXA_APPSTREAM_RELEASES "")
string(REGEX MATCHALL "noxa \\([^)]+\\)[^\n]*\n|\n -- [^\n]+" entries "${NOXA_CHANGELOG}")
foreach(line IN LISTS entries)
  if(line MATCHES "^noxa \\(([^)]+)\\)")
    set(version "${CMAKE_MATCH_1}")
  elseif(line MATCHES "  ([A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [-+][0-9]+)$")
    execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%Y-%m-%d OUTPUT_VARIABLE day
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND NOXA_APPSTREAM_RELEASES "    <release version=\"${version}\" date=\"${day}\"/>\n")
  endif()
endforeach()
string(STRIP "${NOXA_APPSTREAM_RELEASES}" NOXA_APPSTREAM_RELEASES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/noxa.metainfo.xml.in
  ${NOXA_DEB_DIR}/${NOXA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${NOXA_DEB_DIR}/${NOXA_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# --- Documents of both packages ------------------------------------------------------------
foreach(package noxa noxa-data)
  if(package STREQUAL noxa)
    set(component game)
  else()
    set(component data)
  endif()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${NOXA_DEB_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/noxa COMPONENT game)

# --- The packages -----------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME noxa)
set(CPACK_PACKAGE_VERSION "${NOXA_RELEASE}")
set(CPACK_PACKAGE_CONTACT "${NOXA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME noxa)
# The libraries' packages with their minimum versions (dpkg-shlibdeps), and
# the pack of the very same build.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "noxa-data (= ${NOXA_RELEASE})")
set(CPACK_COMPONENT_GAME_DESCRIPTION "first-person game at a demo party
Eleven compos start one after another at the Harmona summer party. Before
each one, get the visitors' bright lights and loud speakers switched off
with a flashlight, an electric gun, a radio that calls in the NOXA clip, a
megaphone and energy drinks. Earn ByteMoney at the burger counter, in the
pizza kitchen and by waking sleepers, buy upgrades, and look after your
bladder, sleep and hygiene.
.
The package holds the game and the pack tools noxa-pack and noxa-view.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME noxa-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DATA_DESCRIPTION "first-person game at a demo party - content
Eleven compos start one after another at the Harmona summer party: a
first-person game about getting the visitors' lights and speakers switched
off before each one.
.
This package holds the game's content pack: textures, models, levels,
fonts, sounds, music and videos, all generated by the game's own tools.")
include(CPack)
