// flag_row_text.cpp - row texts of the game flags dialog and reading them back.
#include "flag_row_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

// Offset of a row's value from its first '=': the '=' and a blank.
constexpr size_t value_offset = 2;
constexpr std::string_view expiration_mark = "[exp. ";

std::string_view up_to_blank(std::string_view text) { return text.substr(0, text.find(' ')); }

// Windows-1251 capitals: A..YA run 0xC0..0xDF, their small letters 0x20
// above; YO is the one capital outside the run.
constexpr unsigned char first_cyrillic_capital = 0xC0;
constexpr unsigned char last_cyrillic_capital = 0xDF;
constexpr unsigned char cyrillic_case_step = 0x20;
constexpr unsigned char capital_yo = 0xA8;
constexpr unsigned char small_yo = 0xB8;

// A byte of a Windows-1251 text in small letters, as an unsigned number, so
// that the order does not hang on whether char is signed.
unsigned char lower(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= first_cyrillic_capital && byte <= last_cyrillic_capital)
        return static_cast<unsigned char>(byte + cyrillic_case_step);
    if (byte == capital_yo)
        return small_yo;
    return static_cast<unsigned char>(std::tolower(byte));
}

} // namespace

std::string flag_row_text(const flag_entry &flag) {
    std::string row = flag.name + " = ";
    if (flag.value == 1)
        row += "TRUE";
    else if (flag.value == 0)
        row += "FALSE";
    else
        row += std::to_string(flag.value);
    if (flag.expiration != 0) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, " [exp. %02d]", static_cast<int>(flag.expiration));
        row += suffix;
    }
    return row;
}

parsed_row parse_flag_row(std::string_view row) {
    parsed_row fields;
    size_t equals = row.find('=');
    std::string_view value =
        equals == std::string_view::npos || equals + value_offset > row.size() ? std::string_view()
                                                                               : row.substr(equals + value_offset);
    if (!value.empty() && value[0] == 'T')
        fields.kind = row_value_kind::true_value;
    else if (!value.empty() && value[0] == 'F')
        fields.kind = row_value_kind::false_value;
    else
        fields.value = up_to_blank(value);
    size_t mark = row.find(expiration_mark);
    if (mark != std::string_view::npos) {
        std::string_view rest = row.substr(mark + expiration_mark.size());
        fields.expiration = rest.substr(0, rest.find(']'));
    }
    fields.name = up_to_blank(row);
    return fields;
}

bool list_row_before(std::string_view a, std::string_view b) {
    auto less_folded = [](char x, char y) { return lower(x) < lower(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less_folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less_folded))
        return false;
    return a < b;
}

int32_t read_dialog_int(std::string_view text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    if (!text.empty() && text[0] == '+')
        return 0; // digits and one leading '-' only
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}
