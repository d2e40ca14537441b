# The desktop icon is not pack content: it is made whether or not the pack is,
# because the install rules need it (icons/NxN/noxa.png in the build folder).
add_executable(noxa-gen-icon content/icon/gen_icon.cpp content/textures/raster.cpp)
target_link_libraries(noxa-gen-icon PRIVATE noxa_content)
set_target_properties(noxa-gen-icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(NOXA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${NOXA_ICON_DIR}/icon.stamp
  COMMAND noxa-gen-icon ${NOXA_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${NOXA_ICON_DIR}/icon.stamp
  DEPENDS noxa-gen-icon
  COMMENT "Drawing the desktop icon"
  VERBATIM)
add_custom_target(noxa_icon ALL DEPENDS ${NOXA_ICON_DIR}/icon.stamp)
