# Cross build for 32-bit Windows with Debian's mingw-w64 compilers.
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#         -DNOXA_WIN32_DEPS=<prefix printed by scripts/windows_deps.sh i686>

set(CMAKE_SYSTEM_PROCESSOR x86)
set(NOXA_MINGW_HOST i686-w64-mingw32)
# Floating point in SSE2 registers, as on x86-64, not in the x87 unit's 80
# bits: a seeded game then computes the same numbers as the other builds.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
