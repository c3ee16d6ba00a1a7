// flags_dialog_procedure.h - what the game flags dialog does, apart from the
// widgets: it fills the list from the store, loads a selected row into the
// fields, and sets or deletes a flag from the fields.
//
// Call order: initialize() once when the dialog opens, then command() for
// every notice of a control. Both work only through the controls and the
// store they were given, which must outlive the procedure.
#pragma once

#include "flags_dialog_controls.h"
#include "flags_dialog_store.h"

#include <string>

class flags_dialog_procedure {
public:
    flags_dialog_procedure(flags_dialog_controls &controls, flags_dialog_store &store);

    void initialize();
    void command(flags_dialog_control control, flags_dialog_notice notice);

private:
    void clear_fields();
    void fill_list(const std::string &selected_row);
    void load_selected_row();
    void radio_clicked();
    void value_changed();
    void name_changed();
    void set_flag();
    void delete_flag();
    std::string name_field() const;

    flags_dialog_controls &controls;
    flags_dialog_store &store;
    // Set by a radio click, whose emptying of the value field must not turn
    // the radio buttons off again; the next value change clears it.
    bool ignore_next_value_change = false;
};
