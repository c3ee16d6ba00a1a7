// argument_patterns.h - the argument values the forwarding tests pass, as
// bits, and how a recorded register or stack word is read back.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

inline double double_from(std::uint64_t bits) { return std::bit_cast<double>(bits); }
inline float float_from(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Bit patterns a value-converting path would change: signalling and quiet
// NaNs with payloads, negative zero, the smallest subnormal, infinity, and
// ordinary numbers.
inline constexpr std::uint64_t double_patterns[] = {
    0x7FF0000000000001, 0xFFF8DEADBEEF0001, 0x8000000000000000, 0x0000000000000001,
    0x7FF0000000000000, 0x3FD5555555555555, 0xC08F400000000000, 0x000FFFFFFFFFFFFF,
};
inline constexpr std::uint32_t float_patterns[] = {
    0x7F800001, 0xFFC0BEEF, 0x80000000, 0x00000001, 0x7F800000, 0x3EAAAAAB,
};

// The pattern for argument `index` of a call: each argument gets a
// different one so a swapped pair shows.
inline std::uint64_t double_pattern(std::size_t index) { return double_patterns[index % std::size(double_patterns)]; }
inline std::uint32_t float_pattern(std::size_t index) { return float_patterns[index % std::size(float_patterns)]; }

// The bits of an argument of type T recorded in a register or stack word.
// Only the argument's own width is defined; the rest of the word is free.
template <class T, class Word>
Word low_bits(Word word) {
    static_assert(sizeof(T) <= sizeof(Word));
    if constexpr (sizeof(T) == sizeof(Word))
        return word;
    else
        return word & ((Word{1} << (8 * sizeof(T))) - 1);
}
