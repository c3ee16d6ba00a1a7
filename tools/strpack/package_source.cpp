// package_source.cpp - parsing and writing the text form.
#include "package_source.h"

#include "cp1251.h"

#include <cctype>
#include <cstdio>
#include <set>

namespace strpack {

namespace {

// Turns key = text lines into entries of Windows-1251 bytes and back. Parsing cuts the source at
// line feeds, splits each line at its first '=', trims both halves and only then decodes them;
// that order lets an escaped blank or '=' survive as data. A failing line adds a numbered message
// and parsing goes on with the next one. Writing has to escape whatever the parser would trim,
// split on or skip, so the two directions must change together. No state outlives a call.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // tolower is undefined for negative values other than EOF, so the char goes through unsigned
    // char first.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes escapes and converts UTF-8 to Windows-1251; false with `error`.
bool convert_field(std::string_view in, std::string &out, std::string &error) {
    // The loop header has no increment: each branch moves i past what it consumed, 2 bytes for \n
    // or \\, 4 for \xHH, or the length of one UTF-8 sequence.
    for (size_t i = 0; i < in.size();) {
        if (in[i] == '\\') {
            // A backslash that ends the field gives '\0' here and so ends up in the unknown-escape
            // error.
            char kind = i + 1 < in.size() ? in[i + 1] : '\0';
            if (kind == 'n' || kind == '\\') {
                out += kind == 'n' ? '\n' : '\\';
                i += 2;
            } else if (kind == 'x' && i + 3 < in.size() && hex_digit(in[i + 2]) >= 0 && hex_digit(in[i + 3]) >= 0) {
                out += static_cast<char>(hex_digit(in[i + 2]) * 16 + hex_digit(in[i + 3]));
                i += 4;
            } else {
                error = "unknown escape (use \\n, \\\\ or \\xHH)";
                return false;
            }
            continue;
        }
        size_t used = 0;
        std::optional<char32_t> c = decode_utf8(in.substr(i), used);
        if (!c) {
            error = "not UTF-8";
            return false;
        }
        std::optional<uint8_t> byte = unicode_to_cp1251(*c);
        if (!byte) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
            error = std::string("character ") + code + " has no Windows-1251 form";
            return false;
        }
        out += static_cast<char>(*byte);
        i += used;
    }
    return true;
}

// One source line; false with `error` when it cannot be an entry.
bool parse_line(std::string_view line, PackageText &entry, std::string &error) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        error = "no '=' between key and text";
        return false;
    }
    if (!convert_field(trim(line.substr(0, equals)), entry.key, error) ||
        !convert_field(trim(line.substr(equals + 1)), entry.text, error))
        return false;
    // Lengths are counted after conversion: a Cyrillic letter is 1 byte, and so is \x41, whatever
    // they take up in the source.
    if (entry.key.empty() || entry.key.size() > max_key_length) {
        error = "a key has 1 to 63 bytes";
        return false;
    }
    if (entry.key[0] == '\0') {
        error = "a key starting with a zero byte would end the directory";
        return false;
    }
    if (entry.text.empty() || entry.text.size() > max_text_length) {
        error = "a text has 1 to 8191 bytes";
        return false;
    }
    return true;
}

// Appends one byte of a field in its text form.
void format_byte(std::string &out, uint8_t byte, bool escape) {
    if (byte == '\\') {
        out += "\\\\";
    } else if (byte == '\n') {
        out += "\\n";
    } else if (escape || byte < 0x20 || byte == 0x7F || !cp1251_to_unicode(byte)) {
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", byte);
        out += code;
    } else {
        append_utf8(out, *cp1251_to_unicode(byte));
    }
}

// A field in its text form: blanks at either end are escaped (the parser
// trims them), and so are '=' in a key and a '#' that would start the line.
void format_field(std::string &out, const std::string &field, bool is_key) {
    for (size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        bool at_end = i == 0 || i + 1 == field.size();
        // A '=' in a text stays as it is: the parser splits at the first one in the line, which is
        // the separator written after the key.
        bool escape = (at_end && is_blank(c)) || (is_key && (c == '=' || (i == 0 && c == '#')));
        format_byte(out, static_cast<uint8_t>(c), escape);
    }
}

} // namespace

SourceContents parse_source(std::string_view source) {
    SourceContents contents;
    if (source.starts_with("\xEF\xBB\xBF"))
        source.remove_prefix(3);
    std::set<std::string> keys;
    int number = 0;
    while (!source.empty()) {
        size_t end = source.find('\n');
        std::string_view line = trim(source.substr(0, end));
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        // Counted before the skip below, so blank and comment lines keep the messages in step with
        // an editor's line numbers.
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        PackageText entry;
        std::string error;
        // A key is recorded only when its line parsed, so a rejected line does not turn a later
        // correct one into a duplicate.
        if (parse_line(line, entry, error) && !keys.insert(lower_ascii(entry.key)).second)
            error = "the key appears twice (letter case is ignored)";
        if (!error.empty())
            contents.errors.push_back("line " + std::to_string(number) + ": " + error);
        else
            contents.entries.push_back(std::move(entry));
    }
    return contents;
}

std::string format_source(const std::vector<PackageText> &entries) {
    std::string out;
    for (const PackageText &e : entries) {
        format_field(out, e.key, true);
        out += " = ";
        format_field(out, e.text, false);
        out += '\n';
    }
    return out;
}

} // namespace strpack
