# The Windows program's resources and the players' download: `cpack -G ZIP`
# in a Windows build folder makes noxa-VERSION-win32.zip (or -win64) with the
# program, the pack, a player's README and every licence notice.
#
# Content is made by the Linux build's tools, so a Windows build is given a
# Linux build of the same tree (NOXA_HOST_BUILD): its icons/noxa.ico goes
# into the program's resources and its run/noxa.dat into the zip.
# NOXA_WIN32_DEPS (the library prefix) holds the libraries' licence texts.

set(NOXA_HOST_BUILD "" CACHE PATH "A Linux build of this tree, for the icon and the pack")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(NOXA_WINDOWS_FLAVOUR win64)
else()
  set(NOXA_WINDOWS_FLAVOUR win32)
endif()

# --- Resources: icon and version information --------------------------------
enable_language(RC)
set(NOXA_ICON "${NOXA_HOST_BUILD}/icons/noxa.ico")
if(NOXA_HOST_BUILD AND EXISTS "${NOXA_ICON}")
  set(NOXA_RC_ICON "SDL_app ICON \"${NOXA_ICON}\"")
  set_source_files_properties(${CMAKE_BINARY_DIR}/noxa.rc PROPERTIES OBJECT_DEPENDS "${NOXA_ICON}")
else()
  message(WARNING "No ${NOXA_ICON}: noxa.exe gets no icon (build noxa_icon in a Linux build and set NOXA_HOST_BUILD)")
  set(NOXA_RC_ICON "")
endif()
set(NOXA_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
configure_file(${CMAKE_CURRENT_LIST_DIR}/noxa.rc.in ${CMAKE_BINARY_DIR}/noxa.rc @ONLY)
target_sources(noxa PRIVATE ${CMAKE_BINARY_DIR}/noxa.rc)

# --- The zip ------------------------------------------------------------------
# Text files get Windows line ends, so that Notepad shows them right.
function(noxa_windows_text source name)
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${CMAKE_BINARY_DIR}/zip/${name}" "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  install(FILES "${CMAKE_BINARY_DIR}/zip/${name}" DESTINATION .)
endfunction()

install(TARGETS noxa RUNTIME DESTINATION .)
noxa_windows_text(${CMAKE_CURRENT_LIST_DIR}/README.txt README.txt)
noxa_windows_text(${CMAKE_CURRENT_LIST_DIR}/SDL-NOTICE.txt SDL-NOTICE.txt)
noxa_windows_text(${CMAKE_SOURCE_DIR}/LICENSE LICENSE.txt)
noxa_windows_text(${CMAKE_SOURCE_DIR}/THIRD-PARTY.md THIRD-PARTY.txt)

# The pack is read when the zip is made, so a pack built after this
# configuration still goes in; a zip without it is refused.
install(CODE "
  set(pack \"${NOXA_HOST_BUILD}/run/noxa.dat\")
  if(NOT EXISTS \"\${pack}\")
    message(FATAL_ERROR \"No pack: build noxa_dat in a Linux build and set NOXA_HOST_BUILD\")
  endif()
  get_filename_component(pack \"\${pack}\" REALPATH)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}\" TYPE FILE RENAME noxa.dat FILES \"\${pack}\")")

# The libraries' own licence files and Debian's copyright files of their
# sources (kept by scripts/windows_deps.sh), and those of the compiler's
# runtime that the program links statically.
install(DIRECTORY ${NOXA_WIN32_DEPS}/share/licenses/ DESTINATION licenses)
foreach(runtime mingw-w64-common gcc-mingw-w64-base)
  if(EXISTS /usr/share/doc/${runtime}/copyright)
    install(FILES /usr/share/doc/${runtime}/copyright DESTINATION licenses/${runtime})
  endif()
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME noxa)
set(CPACK_PACKAGE_VERSION ${NOXA_RELEASE})
set(CPACK_PACKAGE_FILE_NAME noxa-${NOXA_RELEASE}-${NOXA_WINDOWS_FLAVOUR})
# One folder in the zip, so that unpacking does not scatter the files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
