// design_grid.h - the 640 x 480 grid on which all of the library's geometry
// is given, and its conversion to screen pixels.
//
// The conversion uses the screen size of the last init; the panels keep the
// pixels computed when they were made.
#pragma once

namespace hudkit {

// Pixels for a horizontal design value: the integer part of
// (screen width x 1/640 x v + 0.5).
int scale_x(int v);
// Pixels for a vertical design value: the integer part of
// (screen height x 1/480 x v + 0.5).
int scale_y(int v);

} // namespace hudkit
