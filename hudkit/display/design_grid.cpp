// design_grid.cpp - design grid to pixels.
#include "display/design_grid.h"

#include "interface/startup.h"

namespace hudkit {

namespace {

// 1/640 and 1/480 as the single-precision constants the layout was tuned
// with; widened to double before the product so that, for example, 480 x
// 1/480 x 20 + 0.5 still truncates to 20.
constexpr float per_design_x = 0.0015625f;
constexpr float per_design_y = 0.0020833334f;

int scale(int screen_side, float per_unit, int v) {
    return static_cast<int>(static_cast<double>(screen_side) * static_cast<double>(per_unit) * v + 0.5);
}

} // namespace

int scale_x(int v) { return scale(screen().width, per_design_x, v); }

int scale_y(int v) { return scale(screen().height, per_design_y, v); }

} // namespace hudkit
