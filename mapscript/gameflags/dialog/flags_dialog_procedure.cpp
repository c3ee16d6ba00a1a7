// flags_dialog_procedure.cpp - the game flags dialog's behaviour.
#include "flags_dialog_procedure.h"

#include "flag_row_text.h"

#include <cstdint>

namespace {

using control = flags_dialog_control;
using notice = flags_dialog_notice;

// The name field is read into a 63-byte buffer: 62 characters and the zero.
constexpr size_t name_read_limit = 62;

// The dialog's result when OK closes it.
constexpr int closed_by_ok = 0;

check_state on_when(bool b) { return b ? check_state::on : check_state::off; }

} // namespace

flags_dialog_procedure::flags_dialog_procedure(flags_dialog_controls &controls_in, flags_dialog_store &store_in)
    : controls(controls_in), store(store_in) {}

void flags_dialog_procedure::initialize() {
    clear_fields();
    fill_list("");
    controls.repaint();
}

// Runs again from inside itself: when a handler sets an edit field's text, the field's changed
// notice arrives before set_text returns. The handlers below therefore depend on the order of
// their calls.
void flags_dialog_procedure::command(control id, notice what) {
    switch (id) {
    case control::ok:
        controls.close(closed_by_ok);
        return;
    case control::list:
        // The notice is not looked at, so a click on the row already selected loads it again and
        // drops edits made to the fields.
        load_selected_row();
        return;
    case control::radio_true:
    case control::radio_false:
        if (what == notice::clicked)
            radio_clicked();
        return;
    case control::value:
        if (what == notice::changed)
            value_changed();
        return;
    case control::name:
        if (what == notice::changed)
            name_changed();
        return;
    case control::set_flag:
        set_flag();
        return;
    case control::delete_flag:
        delete_flag();
        return;
    case control::expiration:
        return;
    }
}

void flags_dialog_procedure::clear_fields() {
    // Emptying the name also deselects the list, through name_changed.
    controls.set_text(control::name, "");
    controls.set_text(control::value, "");
    controls.set_text(control::expiration, "");
    controls.set_check(control::radio_true, check_state::off);
    controls.set_check(control::radio_false, check_state::on);
}

// Refills the list from the store, newest flag first (the list sorts them),
// and selects the row with the text `selected_row`, if any.
void flags_dialog_procedure::fill_list(const std::string &selected_row) {
    controls.list_clear();
    for (const flag_entry &flag : store.flags())
        controls.list_add(flag_row_text(flag));
    int selection = -1;
    // An empty selected_row skips the search and leaves -1, which clears the selection; otherwise
    // the first equal row wins.
    for (int row = 0; !selected_row.empty() && row < controls.list_count() && selection < 0; ++row)
        if (controls.list_row(row) == selected_row)
            selection = row;
    // Selecting from code notifies nothing, so load_selected_row does not run and the fields keep
    // what they held.
    controls.list_select(selection);
}

void flags_dialog_procedure::load_selected_row() {
    int selected = controls.list_selection();
    if (selected < 0) {
        clear_fields();
        return;
    }
    parsed_row row = parse_flag_row(controls.list_row(selected));
    switch (row.kind) {
    case row_value_kind::true_value:
    case row_value_kind::false_value:
        // The value goes first: its changed notice checks FALSE, and the two calls below then put
        // the row's own state in place. In the other order a TRUE row would show as FALSE.
        controls.set_text(control::value, "");
        controls.set_check(control::radio_true, on_when(row.kind == row_value_kind::true_value));
        controls.set_check(control::radio_false, on_when(row.kind == row_value_kind::false_value));
        break;
    case row_value_kind::number:
        controls.set_check(control::radio_true, check_state::off);
        controls.set_check(control::radio_false, check_state::off);
        // With the row "keys = 3 [exp. 02]" the value becomes "3", and value_changed leaves both
        // radio buttons off.
        controls.set_text(control::value, row.value);
        break;
    }
    controls.set_text(control::expiration, row.expiration);
    controls.set_text(control::name, row.name);
}

void flags_dialog_procedure::radio_clicked() {
    // Set before the text, because the notice comes within set_text. Without it value_changed
    // would see an empty field and turn a click on TRUE into FALSE. The notice comes even if the
    // field was empty already, so the mark is used up here and cannot swallow a later typed
    // change.
    ignore_next_value_change = true;
    controls.set_text(control::value, "");
}

void flags_dialog_procedure::value_changed() {
    if (ignore_next_value_change) {
        ignore_next_value_change = false;
        return;
    }
    controls.set_check(control::radio_true, check_state::off);
    // An emptied field falls back to FALSE; any other text leaves both buttons off, which set_flag
    // takes as the sign to read the number.
    controls.set_check(control::radio_false, on_when(controls.text(control::value).empty()));
}

void flags_dialog_procedure::name_changed() {
    if (controls.text(control::name).empty())
        controls.list_select(-1);
}

std::string flags_dialog_procedure::name_field() const {
    return controls.text(control::name).substr(0, name_read_limit);
}

void flags_dialog_procedure::set_flag() {
    std::string name = name_field();
    if (name.empty()) {
        controls.beep();
        return;
    }
    // Stays 0 when FALSE is checked. A typed "7" has unchecked both buttons and is read as 7; text
    // that is no number gives 0.
    int32_t value = 0;
    if (controls.check(control::radio_true) == check_state::on)
        value = 1;
    else if (controls.check(control::radio_false) == check_state::off)
        value = read_dialog_int(controls.text(control::value));
    int32_t expiration = read_dialog_int(controls.text(control::expiration));
    store.set(name, value, expiration);
    // Select the flag's row by its text: the list is sorted, so its place in
    // the store says nothing about its row.
    std::string selected;
    // The first entry with the name supplies the text; if none has it, the list ends up without a
    // selection.
    for (const flag_entry &flag : store.flags())
        if (selected.empty() && flag.name == name)
            selected = flag_row_text(flag);
    fill_list(selected);
}

void flags_dialog_procedure::delete_flag() {
    std::string name = name_field();
    // Cut at the first blank, as parse_flag_row cuts names; a field starting with a blank leaves
    // nothing and only beeps.
    name = name.substr(0, name.find(' '));
    if (name.empty()) {
        controls.beep();
        return;
    }
    store.remove(name);
    clear_fields();
    fill_list("");
}
