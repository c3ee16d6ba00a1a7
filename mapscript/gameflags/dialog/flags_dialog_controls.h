// flags_dialog_controls.h - the controls of the game flags dialog as its
// procedure sees them, with the meaning the dialog manager gives them.
//
// An implementation must keep these rules, on which the procedure relies:
// - setting an edit field's text, also to the text it already has, delivers
//   that field's "changed" notice at once, as a typed change does;
// - clicking a radio button checks it and unchecks the other one before the
//   "clicked" notice; setting a check state from code notifies nothing;
// - the list keeps its rows sorted (list_row_before) and notifies every user
//   action on it: a selection, and a click also on the row that is selected
//   already; it never notifies selections made from code.
#pragma once

#include <string>
#include <string_view>

// Control identifiers of the dialog template.
enum class flags_dialog_control {
    ok = 1,
    list = 1000,
    value = 1001,
    radio_true = 1002,
    radio_false = 1003,
    name = 1004,
    set_flag = 1005,
    expiration = 1006,
    delete_flag = 1007,
};

enum class flags_dialog_notice {
    clicked,   // a button, or a list row, was clicked
    changed,   // an edit field's text changed
    selection, // the user selected a list row
};

enum class check_state { off, on };

class flags_dialog_controls {
public:
    virtual ~flags_dialog_controls() = default;

    virtual std::string text(flags_dialog_control field) const = 0;
    virtual void set_text(flags_dialog_control field, std::string_view text) = 0;
    virtual check_state check(flags_dialog_control radio) const = 0;
    virtual void set_check(flags_dialog_control radio, check_state state) = 0;

    virtual void list_clear() = 0;
    virtual void list_add(std::string_view row) = 0;
    virtual int list_count() const = 0;
    virtual std::string list_row(int row) const = 0;
    virtual int list_selection() const = 0; // -1: none
    virtual void list_select(int row) = 0;  // -1 or out of range: none

    virtual void beep() = 0;
    virtual void repaint() = 0;
    virtual void close(int result) = 0;
};
