// pf_bits.cpp - bit helpers for scripts.
#include "api/pf_bits.h"

// Plain bitwise work on 32-bit words: clearing 6 from 7 leaves 1.
int32_t pf_set_bits(int32_t bits, int32_t mask) { return bits | mask; }
int32_t pf_clear_bits(int32_t bits, int32_t mask) { return bits & ~mask; }
bool pf_check_bits(int32_t bits, int32_t mask) { return (bits & mask) != 0; }
