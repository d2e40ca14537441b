#pragma once

// Windows' own API headers in the form the game uses: Winsock 2, and the
// rest without its rarely used parts and without the min and max macros
// that would shadow the standard library's. Include it instead of
// <windows.h> and <winsock2.h>; Windows only.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <windows.h>
