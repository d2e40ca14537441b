/*
 * Reports a failed check on stderr and flushes before abort, which need not flush streams.
 */
#include "platform/check.h"

#include <cstdio>
#include <cstdlib>

void check_failed(const char* expr, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: Assertion `%s' failed.\n", file, line, expr);
    std::fflush(stderr);
    std::abort();
}
