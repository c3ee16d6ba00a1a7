// flags_dialog_template.cpp - the game flags dialog's control table.
#include "flags_dialog_template.h"

#include "flags_dialog_controls.h"

namespace {

// The table keeps identifiers as plain int so that no_control_id can stand in the same column;
// flags_dialog_window::build casts the others back.
constexpr int id(flags_dialog_control c) { return static_cast<int>(c); }

using k = template_kind;
using c = flags_dialog_control;

// Row order matters: build() creates the widgets in this order and chains the tab stops along it.
// The frame also comes before the controls inside it, so that these siblings lie above it.
constexpr template_item items[] = {
    {id(c::ok), k::default_button, 247, 173, 50, 14, "OK"},
    {id(c::list), k::list_box, 7, 19, 289, 147, ""},
    {no_control_id, k::group_box, 9, 170, 234, 70, ""},
    {id(c::radio_true), k::radio, 84, 200, 32, 15, "True"},
    {id(c::radio_false), k::radio, 124, 200, 34, 14, "False"},
    {id(c::name), k::edit, 85, 180, 134, 13, ""},
    {id(c::set_flag), k::button, 247, 190, 49, 14, "Set Flag"},
    {id(c::delete_flag), k::button, 248, 207, 49, 14, "Delete Flag"},
    {no_control_id, k::static_text, 16, 182, 53, 9, "Flag Name:"},
    {no_control_id, k::static_text, 16, 202, 48, 11, "Flag Value:"},
    {id(c::value), k::edit, 165, 201, 54, 12, ""},
    {no_control_id, k::static_text, 16, 222, 69, 11, "Mission Expiration:"},
    {id(c::expiration), k::edit, 85, 219, 134, 13, ""},
    {no_control_id, k::static_text, 9, 4, 66, 10, "Game Flags:"},
};

// Horizontal dialog units per base unit, vertical likewise.
constexpr int x_units_per_base = 4;
constexpr int y_units_per_base = 8;
constexpr int letters_averaged = 26; // per case; the 52-letter width is halved

// Rounded a * b / c, as MulDiv computes it.
int mul_div(int a, int b, int divisor) { return (a * b + divisor / 2) / divisor; }

} // namespace

std::span<const template_item> flags_dialog_items() { return items; }

// Integer division drops the fraction before the halving rounds up: a width of 338 gives 338 / 26
// = 13, then (13 + 1) / 2 = 7. The height is used as it is.
dialog_base_units base_units_from(int width_of_52_letters, int height) {
    return {(width_of_52_letters / letters_averaged + 1) / 2, height};
}

// With base units of 6 by 13, the width 307 becomes (307 * 6 + 2) / 4 = 461 pixels.
pixel_rect to_pixels(int x, int y, int width, int height, dialog_base_units units) {
    return {mul_div(x, units.x, x_units_per_base), mul_div(y, units.y, y_units_per_base),
            mul_div(width, units.x, x_units_per_base), mul_div(height, units.y, y_units_per_base)};
}
