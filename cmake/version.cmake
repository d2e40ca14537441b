# The release number of what is built: the project's version, plus, between
# releases, the number of commits and the short hash, read from git when the
# tree is a git checkout ("1.0.0+git128.f9e532b"). The commit count grows
# with every commit, so every newer build gets a higher Debian version. A
# commit tagged "v1.0.0" is that release; a tree without git is the plain
# version. Sets NOXA_RELEASE.

set(NOXA_RELEASE "${PROJECT_VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE count_status ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE hash_status ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} tag --points-at HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE tags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" ";" tags "${tags}")
  if(count_status EQUAL 0 AND hash_status EQUAL 0 AND NOT "v${PROJECT_VERSION}" IN_LIST tags)
    set(NOXA_RELEASE "${PROJECT_VERSION}+git${count}.${hash}")
  endif()
  # A new commit configures again, so that the number moves with it.
  foreach(f HEAD packed-refs)
    if(EXISTS "${CMAKE_SOURCE_DIR}/.git/${f}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/.git/${f}")
    endif()
  endforeach()
  execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE ref OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(ref AND EXISTS "${CMAKE_SOURCE_DIR}/.git/${ref}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/.git/${ref}")
  endif()
endif()
message(STATUS "noxa ${NOXA_RELEASE}")
