// fast_blends.h - the renderer's two hot blends, several pixels at a time.
//
// Both give exactly the bytes of the code they stand in for, so a frame does
// not depend on which CPU drew it:
//
//   blend_solid_over  a translucent solid colour, as pixman's source-over
//                     rounds it: every channel (alpha too) becomes
//                     s + (t + (t >> 8)) >> 8 with t = d * (255 - a) + 128,
//                     saturated, where s is the premultiplied channel and a
//                     the opacity;
//   blend_coverage    a glyph's coverage mask in one colour, as the renderer's
//                     own glyph loop rounds it: o = c, or (c * opacity + 127)
//                     / 255 for a translucent colour, then every colour
//                     channel becomes (s * o + d * (255 - o) + 127) / 255 and
//                     alpha stays.
//
// Pitfall: each returns false when this CPU has no fast path here (no AVX2,
// or not an x86); the caller then draws the same pixels its own way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vgui {

struct SolidOver {
    uint32_t premultiplied; // the colour's four bytes as they lie in the frame, premultiplied
    int opacity;            // 1..254: 0 and 255 never blend
};

struct CoverageColour {
    int r, g, b;
    int opacity; // 1..255
};

// Blends the colour over `height` rows of `width` pixels, the first at
// `pixels`, rows `stride` bytes apart.
bool blend_solid_over(uint8_t *pixels, size_t stride, int width, int height, SolidOver colour);

// Blends `height` rows of `width` coverage bytes (rows `coverage_stride`
// apart) onto as many frame pixels. No byte at or past `coverage_end` is read.
bool blend_coverage(uint8_t *pixels, size_t stride, const uint8_t *coverage, size_t coverage_stride,
                    const uint8_t *coverage_end, int width, int height, CoverageColour colour);

} // namespace vgui
