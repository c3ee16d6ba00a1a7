// flags_dialog_template.h - the layout of the game flags dialog: its size
// and controls in dialog units, and their conversion to pixels.
//
// Dialog units scale with the dialog's font: a horizontal unit is a quarter
// of the font's average character width, a vertical unit an eighth of its
// height, so the layout keeps its proportions with whatever font stands in
// for the 8-point "MS Sans Serif" it was drawn for.
#pragma once

#include <span>

enum class template_kind { default_button, button, list_box, group_box, radio, edit, static_text };

// Controls without an identifier (frames and labels) have this one.
constexpr int no_control_id = -1;

struct template_item {
    int id;
    template_kind kind;
    int x, y, width, height; // dialog units
    const char *text;        // caption, or "" for none
};

// The dialog's client area in dialog units.
constexpr int flags_dialog_width = 307;
constexpr int flags_dialog_height = 250;

// The font the template was drawn for.
constexpr const char *flags_dialog_font = "MS Sans Serif";
constexpr int flags_dialog_font_points = 8;

// The controls in template order (which is also the tab order).
std::span<const template_item> flags_dialog_items();

// A font's dialog base units: average character width and height, pixels.
struct dialog_base_units {
    int x;
    int y;
};

// The same averaging the dialog manager does: the width of the 52 letters
// A-Z and a-z, halved per letter pair and rounded.
dialog_base_units base_units_from(int width_of_52_letters, int height);

struct pixel_rect {
    int x, y, width, height;
};

pixel_rect to_pixels(int x, int y, int width, int height, dialog_base_units units);
