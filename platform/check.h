// Internal invariants. A failed check is a programming error, never bad
// input: it prints the violated expression and aborts, in every build type.
#pragma once

[[noreturn]] void check_failed(const char* expr, const char* file, int line);

#define NOXA_CHECK(expr) ((expr) ? (void)0 : check_failed(#expr, __FILE__, __LINE__))
