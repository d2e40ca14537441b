#ifdef _WIN32

// Fatal errors on Windows: a modal message box. The text also goes to
// standard error (SDL's entry glue keeps it in "stderr.txt"), and
// NOXA_NO_MESSAGE_BOX leaves the box out so that unattended runs under test
// do not wait for a click that never comes.

#include "platform/windows_api.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

void report_fatal_error(const char* message)
{
    std::fprintf(stderr, "ERROR: %s\n", message);
    std::fflush(stderr);
    if (!std::getenv("NOXA_NO_MESSAGE_BOX"))
        MessageBoxA(nullptr, message, "Error", MB_OK | MB_ICONERROR);
}

#endif
