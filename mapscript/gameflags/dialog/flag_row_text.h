// flag_row_text.h - the texts of the game flags dialog: one list row per
// flag, how a row is read back into the fields, the list's sort order and how
// a number field is read.
//
// Rows look like "door_open = TRUE", "keys = 3 [exp. 02]". Reading a row back
// assumes names without blanks or '=' (a blank ends the name; see
// parse_flag_row).
#pragma once

#include "flags_dialog_store.h"

#include <cstdint>
#include <string>
#include <string_view>

// "<name> = TRUE|FALSE|<value>", then " [exp. NN]" when the flag expires.
std::string flag_row_text(const flag_entry &flag);

// What a selected row puts into the fields.
enum class row_value_kind { true_value, false_value, number };

struct parsed_row {
    row_value_kind kind = row_value_kind::number;
    std::string value;      // for a number: the text after "= " up to a blank
    std::string expiration; // the text after "[exp. " up to "]", or ""
    std::string name;       // the row up to its first blank
};

// The value is judged by the character two places after the first '='.
parsed_row parse_flag_row(std::string_view row);

// The list box's order: case-insensitive (Latin and Windows-1251 Cyrillic
// letters), bytes compared as unsigned, ties broken by the bytes.
bool list_row_before(std::string_view a, std::string_view b);

// A field read as a signed decimal integer: leading blanks, an optional '-'
// and digits, all within 32 bits; anything else (empty included) gives 0.
int32_t read_dialog_int(std::string_view text);
