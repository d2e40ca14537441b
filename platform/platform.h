// What differs between the Linux and the Windows build: the fatal-error
// report and the floating-point traps of "-window". Each operating system
// has one file implementing these.
#pragma once

// Reports a fatal error to the player: "ERROR: %s\n" on standard error on
// Linux, a message box on Windows.
void report_fatal_error(const char* message);

// Enables the invalid, divide-by-zero and overflow traps for the game's own
// code (Linux only; a no-op elsewhere). Traps raised inside libraries (the
// GL driver, decoders) are masked on the spot instead of ending the program.
void enable_fp_traps();

// Masks the floating-point traps for the length of a scope: around calls that
// start library threads, which inherit the traps but cannot take the signal.
class FpTrapsMasked {
public:
    FpTrapsMasked();
    ~FpTrapsMasked();
    FpTrapsMasked(const FpTrapsMasked&) = delete;
    FpTrapsMasked& operator=(const FpTrapsMasked&) = delete;

private:
    int m_saved;   // traps enabled before the scope
};
