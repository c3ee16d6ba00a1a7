// color.cpp - toolkit colour with clamped components.
#include "vgui/color.h"

#include <algorithm>

namespace vgui {

namespace {
// Components are clamped before narrowing, so 300 is stored as 255 and -5 as 0 instead of
// wrapping, and getColor yields only 0 to 255.
uint8_t clamp_component(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
} // namespace

void Color::setColor(int r, int g, int b, int a) {
    r_ = clamp_component(r);
    g_ = clamp_component(g);
    b_ = clamp_component(b);
    a_ = clamp_component(a);
}

void Color::getColor(int &r, int &g, int &b, int &a) const {
    r = r_;
    g = g_;
    b = b_;
    a = a_;
}

} // namespace vgui
