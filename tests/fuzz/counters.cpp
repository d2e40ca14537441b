// The frame statistics counters belong to the window module, which the fuzz
// build leaves out; the parsers only add to them.
#include <cstdint>

unsigned long faces_drawn = 0;
uint64_t graphics_memory = 0;
