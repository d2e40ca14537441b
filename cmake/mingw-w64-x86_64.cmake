# Cross build for 64-bit Windows with Debian's mingw-w64 compilers.
#
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DNOXA_WIN32_DEPS=<prefix printed by scripts/windows_deps.sh x86_64>

set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(NOXA_MINGW_HOST x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
