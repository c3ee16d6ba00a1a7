// pf_bits.h - the bit helpers scripts use on flag words (SetBits, ClearBits,
// CheckBits). Arguments are numbers truncated toward zero.
#pragma once

#include <cstdint>

int32_t pf_set_bits(int32_t bits, int32_t mask);   // bits OR mask
int32_t pf_clear_bits(int32_t bits, int32_t mask); // bits AND NOT mask
bool pf_check_bits(int32_t bits, int32_t mask);    // any bit of mask set
