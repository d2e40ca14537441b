// One libFuzzer target: NOXA_FUZZ_ENTRY names the entry function of
// entries.h. A clean std::runtime_error is the parser refusing bad input;
// everything else (crashes, sanitizer reports, other exceptions, slow inputs,
// large allocations) is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        fuzz::NOXA_FUZZ_ENTRY(data, size);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
