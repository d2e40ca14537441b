# What both Windows toolchains share; NOXA_MINGW_HOST names the compiler.
#
# The libraries (SDL 1.2, GLEW, libpng, zlib, libogg, libvorbis, libtheora)
# come static from the prefix scripts/windows_deps.sh printed; pkg-config
# looks nowhere else.

set(CMAKE_SYSTEM_NAME Windows)

# The posix-thread flavour: the standard library's std::mutex and friends
# (used next to SDL's threads) exist only there; winpthread links statically.
set(CMAKE_C_COMPILER ${NOXA_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NOXA_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${NOXA_MINGW_HOST}-windres)

# Toolchain files are read again for every try_compile: keep the prefix.
set(NOXA_WIN32_DEPS "$ENV{NOXA_WIN32_DEPS}" CACHE PATH "Prefix of the static Windows libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NOXA_WIN32_DEPS)
if(NOT NOXA_WIN32_DEPS)
  message(FATAL_ERROR "Set NOXA_WIN32_DEPS to the prefix made by scripts/windows_deps.sh")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${NOXA_MINGW_HOST} ${NOXA_WIN32_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_LIBDIR} ${NOXA_WIN32_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# No DLLs of the compiler's runtime next to the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
