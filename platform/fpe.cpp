// Floating-point traps for windowed (developer) runs on Linux: an invalid
// operation, a division by zero or an overflow in the game's own code raises
// SIGFPE instead of spreading an infinity or NaN. Libraries we call (the GL
// driver's JIT code, decoders) are not written for traps; a trap raised
// outside the program's own code is masked on the spot for that thread and
// the instruction is retried, and end_frame re-arms the traps. Threads that
// libraries start (the GL driver's rasterisers, SDL's audio thread) block
// every signal, so they must be created with the traps masked: they inherit
// the creating thread's floating-point control state.

#include "platform/platform.h"
#include "platform/system_local.h"

#if defined(__linux__) && defined(__x86_64__)

#include <fenv.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>

#include <cstdint>
#include <cstring>

namespace {

const int TRAPS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

uintptr_t own_code_start = 0;   // address range of the program's own code
uintptr_t own_code_end = 0;

int find_own_code(struct dl_phdr_info* info, size_t, void*)
{
    // The first object listed is the program itself.
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            own_code_start = info->dlpi_addr + ph.p_vaddr;
            own_code_end = own_code_start + ph.p_memsz;
        }
    }
    return 1;
}

void on_fpe(int sig, siginfo_t*, void* ctx)
{
    ucontext_t* uc = static_cast<ucontext_t*>(ctx);
    uintptr_t pc = uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
    if (pc >= own_code_start && pc < own_code_end) {
        // Our own bug: die of it as the traps intend.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    // Inside a library: mask every exception in the interrupted context and
    // clear the pending flags, so the instruction completes with the IEEE
    // default result when it is retried.
    if (uc->uc_mcontext.fpregs) {
        uc->uc_mcontext.fpregs->mxcsr |= 0x1f80;
        uc->uc_mcontext.fpregs->mxcsr &= ~0x3fu;
        uc->uc_mcontext.fpregs->cwd |= 0x3f;
        uc->uc_mcontext.fpregs->swd &= ~0xbfu;
    }
}

bool traps_wanted = false;

}  // namespace

void enable_fp_traps()
{
    static bool handler_installed = false;
    traps_wanted = true;
    if (!handler_installed) {
        dl_iterate_phdr(find_own_code, nullptr);
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = on_fpe;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGFPE, &sa, nullptr);
        handler_installed = true;
    }
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(TRAPS);
}

FpTrapsMasked::FpTrapsMasked()
{
    m_saved = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
}

FpTrapsMasked::~FpTrapsMasked()
{
    feclearexcept(FE_ALL_EXCEPT);
    if (m_saved)
        feenableexcept(m_saved);
}

void rearm_fp_traps()
{
    if (!traps_wanted)
        return;
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(TRAPS);
}

#else

FpTrapsMasked::FpTrapsMasked() : m_saved(0) {}
FpTrapsMasked::~FpTrapsMasked() {}
void enable_fp_traps() {}
void rearm_fp_traps() {}

#endif
