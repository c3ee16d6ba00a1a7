// choose_pixel_format.cpp - wglChoosePixelFormat: every request asks for
// 32-bit colour, a 24-bit depth buffer and no accumulation buffer.
//
// The forced values are written into the caller's own descriptor (the caller
// keeps them) and that same descriptor goes to the system.
#include "nightdrv/nightdrv.h"

#include "forward_table.h"

namespace {

constexpr BYTE forced_color_bits = 32;
constexpr BYTE forced_channel_bits = 8; // red, green and blue each
constexpr BYTE forced_depth_bits = 24;
constexpr BYTE no_accumulation = 0;

using ChoosePixelFormat = int(NW_APIENTRY *)(HDC, PIXELFORMATDESCRIPTOR *);

void force_fields(PIXELFORMATDESCRIPTOR &pfd) {
    pfd.cColorBits = forced_color_bits;
    pfd.cRedBits = forced_channel_bits;
    pfd.cGreenBits = forced_channel_bits;
    pfd.cBlueBits = forced_channel_bits;
    pfd.cDepthBits = forced_depth_bits;
    pfd.cAccumBits = no_accumulation;
    pfd.cAccumRedBits = no_accumulation;
    pfd.cAccumGreenBits = no_accumulation;
    pfd.cAccumBlueBits = no_accumulation;
    pfd.cAccumAlphaBits = no_accumulation;
}

} // namespace

extern "C" int NW_APIENTRY wglChoosePixelFormat(HDC dc, PIXELFORMATDESCRIPTOR *descriptor) {
    if (descriptor)
        force_fields(*descriptor);
    const auto system_choose = nightdrv::system_entry<ChoosePixelFormat>(nightdrv::slot_wglChoosePixelFormat);
    return system_choose(dc, descriptor);
}
