/*
 * Prints a fatal error to standard error and flushes it.
 */
#ifndef _WIN32

#include <cstdio>

#include "platform/platform.h"

void report_fatal_error(const char* message)
{
    std::fprintf(stderr, "ERROR: %s\n", message);
    std::fflush(stderr);
}

#endif
