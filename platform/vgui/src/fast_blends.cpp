// fast_blends.cpp - translucent fills and glyph masks in 256-bit registers.
//
// A message box is a translucent fill of a large rectangle with text over it,
// often several boxes deep: pixman blends the fill four pixels at a time
// (SSE2) and the glyph loop one channel at a time. Where the CPU has AVX2 the
// same arithmetic runs on eight pixels at a time, in 16-bit lanes that hold
// every intermediate value (at most 255 * 255 + 255). The code is compiled
// for AVX2 alone (a target attribute) and chosen once at run time, so the
// library still runs on any x86 CPU and on other machines.
#include "fast_blends.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define NW_FAST_BLENDS_AVX2 1
#endif

namespace vgui {

namespace {

#ifdef NW_FAST_BLENDS_AVX2

constexpr int lane_pixels = 8; // 32-bit pixels in a 256-bit register

bool cpu_has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Lanes below `count` set: the masked load and store of a row's last pixels.
// Lanes past the row must be neither read nor written (they may lie past the
// frame, or belong to the next panel's pixels).
__attribute__((target("avx2"))) __m256i first_lanes(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// x / 255 rounded down, exact for every x below 65536 - 255.
__attribute__((target("avx2"))) inline __m256i div255(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)),
                             8);
}

__attribute__((target("avx2"))) inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// ---- solid fills

// (d * inverse + 128) * 257 >> 16 is pixman's rounded product: the high half
// of the multiply by 257 adds t >> 8 and shifts in one step (t < 65536).
__attribute__((target("avx2"))) inline __m256i over_solid(__m256i d, __m256i source, __m256i inverse) {
    const __m256i half = _mm256_set1_epi16(128), by257 = _mm256_set1_epi16(257), zero = _mm256_setzero_si256();
    __m256i lo = _mm256_unpacklo_epi8(d, zero), hi = _mm256_unpackhi_epi8(d, zero);
    lo = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(lo, inverse), half), by257);
    hi = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(hi, inverse), half), by257);
    return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), source);
}

__attribute__((target("avx2"))) void solid_rows_avx2(uint8_t *pixels, size_t stride, int width, int height,
                                                      SolidOver colour) {
    const __m256i source = _mm256_set1_epi32(static_cast<int>(colour.premultiplied));
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - colour.opacity));
    const int rest = width % lane_pixels;
    const __m256i rest_mask = first_lanes(rest);
    for (int y = 0; y < height; ++y, pixels += stride) {
        auto *px = reinterpret_cast<__m256i *>(pixels);
        for (int x = lane_pixels; x <= width; x += lane_pixels, ++px)
            _mm256_storeu_si256(px, over_solid(_mm256_loadu_si256(px), source, inverse));
        if (rest != 0) {
            auto *words = reinterpret_cast<int *>(px);
            _mm256_maskstore_epi32(words, rest_mask,
                                   over_solid(_mm256_maskload_epi32(words, rest_mask), source, inverse));
        }
    }
}

// ---- glyph masks

// Up to eight coverage bytes; a glyph's last row may end the buffer.
__attribute__((target("avx2"))) inline __m128i load_coverage(const uint8_t *cover, int count, const uint8_t *end) {
    if (end - cover >= lane_pixels)
        return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(cover));
    alignas(16) uint8_t bytes[16] = {};
    std::memcpy(bytes, cover, static_cast<size_t>(count));
    return _mm_load_si128(reinterpret_cast<const __m128i *>(bytes));
}

// Eight pixels' opacities (bytes) spread over their colour channels as 16-bit
// lanes, four pixels to a register; the alpha lanes get 0 and keep the frame's.
__attribute__((target("avx2"))) inline void spread(__m128i opacity, __m256i &first, __m256i &second) {
    const __m128i to_first = _mm_setr_epi8(0, 0, 0, -1, 1, 1, 1, -1, 2, 2, 2, -1, 3, 3, 3, -1);
    const __m128i to_second = _mm_setr_epi8(4, 4, 4, -1, 5, 5, 5, -1, 6, 6, 6, -1, 7, 7, 7, -1);
    first = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(opacity, to_first));
    second = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(opacity, to_second));
}

// Four pixels as 16-bit channels: (s * o + d * (255 - o) + 127) / 255.
__attribute__((target("avx2"))) inline __m256i mix(__m256i d, __m256i source, __m256i o) {
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), o);
    return div255(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(source, o), _mm256_mullo_epi16(d, inverse)),
                                   _mm256_set1_epi16(127)));
}

__attribute__((target("avx2"))) void coverage_rows_avx2(uint8_t *pixels, size_t stride, const uint8_t *coverage,
                                                         size_t coverage_stride, const uint8_t *coverage_end,
                                                         int width, int height, CoverageColour colour) {
    const __m256i source = _mm256_setr_epi16(
        static_cast<short>(colour.r), static_cast<short>(colour.g), static_cast<short>(colour.b), 0,
        static_cast<short>(colour.r), static_cast<short>(colour.g), static_cast<short>(colour.b), 0,
        static_cast<short>(colour.r), static_cast<short>(colour.g), static_cast<short>(colour.b), 0,
        static_cast<short>(colour.r), static_cast<short>(colour.g), static_cast<short>(colour.b), 0);
    const bool translucent = colour.opacity != 255;
    const __m128i opacity = _mm_set1_epi16(static_cast<short>(colour.opacity));
    const __m128i low_bytes = _mm_set_epi64x(0, -1); // the eight coverage bytes of a step
    for (int y = 0; y < height; ++y, pixels += stride, coverage += coverage_stride) {
        for (int x = 0; x < width; x += lane_pixels) {
            const int count = width - x < lane_pixels ? width - x : lane_pixels;
            __m128i o = load_coverage(coverage + x, count, coverage_end);
            // A glyph's box is mostly empty (the rows above and below the
            // letter): pixels without coverage are left as they are.
            if (_mm_testz_si128(o, low_bytes))
                continue;
            if (translucent) {
                const __m128i wide = _mm_mullo_epi16(_mm_cvtepu8_epi16(o), opacity);
                o = _mm_packus_epi16(div255(_mm_add_epi16(wide, _mm_set1_epi16(127))), _mm_setzero_si128());
            }
            __m256i o_first, o_second;
            spread(o, o_first, o_second);
            auto *words = reinterpret_cast<int *>(pixels + 4 * x);
            const __m256i mask = first_lanes(count);
            const __m256i d = count == lane_pixels ? _mm256_loadu_si256(reinterpret_cast<const __m256i *>(words))
                                                   : _mm256_maskload_epi32(words, mask);
            const __m256i first = mix(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(d)), source, o_first);
            const __m256i second = mix(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(d, 1)), source, o_second);
            // packus interleaves the two registers' 128-bit halves; the
            // permutation puts the pixels back in order.
            const __m256i blended =
                _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), _MM_SHUFFLE(3, 1, 2, 0));
            if (count == lane_pixels)
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(words), blended);
            else
                _mm256_maskstore_epi32(words, mask, blended);
        }
    }
}

#endif

} // namespace

bool blend_solid_over(uint8_t *pixels, size_t stride, int width, int height, SolidOver colour) {
#ifdef NW_FAST_BLENDS_AVX2
    if (cpu_has_avx2()) {
        solid_rows_avx2(pixels, stride, width, height, colour);
        return true;
    }
#endif
    (void)pixels, (void)stride, (void)width, (void)height, (void)colour;
    return false;
}

bool blend_coverage(uint8_t *pixels, size_t stride, const uint8_t *coverage, size_t coverage_stride,
                    const uint8_t *coverage_end, int width, int height, CoverageColour colour) {
#ifdef NW_FAST_BLENDS_AVX2
    if (cpu_has_avx2()) {
        coverage_rows_avx2(pixels, stride, coverage, coverage_stride, coverage_end, width, height, colour);
        return true;
    }
#endif
    (void)pixels, (void)stride, (void)coverage, (void)coverage_stride, (void)coverage_end, (void)width,
        (void)height, (void)colour;
    return false;
}

} // namespace vgui
