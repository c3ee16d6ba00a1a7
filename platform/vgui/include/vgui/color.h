// color.h - a toolkit colour.
//
// The fourth component counts transparency, not opacity: 0 is opaque and 255
// invisible. Every colour the toolkit takes or gives uses this convention;
// only pixel images (RgbaImage) store ordinary opacity.
#pragma once

#include "vgui/vgui_api.h"

#include <cstdint>

namespace vgui {

class VGUI_API Color {
public:
    Color() = default;
    // Components outside 0..255 are clamped.
    Color(int r, int g, int b, int a) { setColor(r, g, b, a); }

    void setColor(int r, int g, int b, int a);
    void getColor(int &r, int &g, int &b, int &a) const;

    int r() const { return r_; }
    int g() const { return g_; }
    int b() const { return b_; }
    int a() const { return a_; }
    // The same colour as ordinary opacity (255 opaque), for pixel work.
    int opacity() const { return 255 - a_; }

    bool operator==(const Color &) const = default;

private:
    uint8_t r_ = 0, g_ = 0, b_ = 0, a_ = 0;
};

} // namespace vgui
