// vm_periodic_save.cpp - the periodic timer's saved pieces: writing them and
// reading them back.
//
// A piece's name field holds, without spaces to be trimmed or numbers of any
// width to be guessed:
//   ESC "SetTimer" ' ' piece(1 digit) ' ' length(3 digits) ' '
//   interval(8 hex digits, the float's bits) ' ' last fire time(likewise) ' '
//   then up to piece_chars characters of the name, from piece * piece_chars,
//   and the terminator (the bytes after it stay the host's, as in every
//   element).
// Floats travel as their bits so that any value, NaN included, comes back
// exactly.
#include "vm/vm_periodic_save.h"

#include "vm/vm_state.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view marker = "\x1bSetTimer ";

// The header after the marker: "p lll iiiiiiii llllllll ".
constexpr size_t header_size = marker.size() + 2 + 4 + 9 + 9;

constexpr size_t name_field_size = sizeof(vm_timer_element::name);

// Name characters per piece: what the field holds after the header and
// before the terminator.
constexpr size_t piece_chars = name_field_size - 1 - header_size;

// The longest periodic name (its field less the terminator).
constexpr size_t longest_name = vm_periodic_name_size - 1;

constexpr int32_t most_pieces = static_cast<int32_t>((longest_name + piece_chars - 1) / piece_chars);
static_assert(most_pieces <= 9, "the piece number is one digit");

// A piece is due never: a plug-in that does not know it keeps it unrun. The
// largest finite float, since a host may refuse a save with a time that is
// not finite (the dev host does), and no game clock in seconds reaches it.
constexpr float never = std::numeric_limits<float>::max();

uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

// Reads `width` characters of `text` from `at` as a number in `base`; false
// unless they are all digits of it.
template <typename Number>
bool read_number(std::string_view text, size_t at, size_t width, int base, Number &out) {
    if (text.size() < at + width)
        return false;
    const char *first = text.data() + at;
    auto [end, error] = std::from_chars(first, first + width, out, base);
    return error == std::errc{} && end == first + width;
}

struct piece_header {
    unsigned piece;
    unsigned length;
    uint32_t interval;
    uint32_t last;
};

// The header of a piece, or false when the text is not one: wrong marker,
// a field that is not a number of its width, a separator missing, a length
// the periodic name cannot hold, or a piece past the name's end.
bool read_header(std::string_view text, piece_header &header) {
    if (text.size() < header_size || text.substr(0, marker.size()) != marker)
        return false;
    const size_t at = marker.size();
    for (size_t space : {at + 1, at + 5, at + 14, at + 23})
        if (text[space] != ' ')
            return false;
    if (!read_number(text, at, 1, 10, header.piece) || !read_number(text, at + 2, 3, 10, header.length) ||
        !read_number(text, at + 6, 8, 16, header.interval) || !read_number(text, at + 15, 8, 16, header.last))
        return false;
    return header.length >= 1 && header.length <= longest_name && header.piece * piece_chars < header.length;
}

size_t chars_of_piece(size_t piece, size_t length) {
    const size_t from = piece * piece_chars;
    return length - from < piece_chars ? length - from : piece_chars;
}

} // namespace

int32_t periodic_save_pieces() {
    const size_t length = strnlen(vm.periodic_name, longest_name);
    return static_cast<int32_t>((length + piece_chars - 1) / piece_chars);
}

void save_periodic_piece(int32_t piece, vm_timer_element &element) {
    const size_t length = strnlen(vm.periodic_name, longest_name);
    const size_t at = static_cast<size_t>(piece) * piece_chars;
    std::snprintf(element.name, sizeof element.name, "%.*s%01u %03u %08x %08x ", static_cast<int>(marker.size()),
                  marker.data(), static_cast<unsigned>(piece), static_cast<unsigned>(length),
                  static_cast<unsigned>(bits(vm.periodic_interval)), static_cast<unsigned>(bits(vm.periodic_last)));
    const size_t chars = chars_of_piece(static_cast<size_t>(piece), length);
    std::memcpy(element.name + header_size, vm.periodic_name + at, chars);
    element.name[header_size + chars] = '\0'; // the rest of the field stays the host's, as for any element
    element.due = never;
}

bool restore_periodic_piece(const vm_timer_element &element) {
    // A script's own timer may carry any name; only one that is due never
    // (a timer that could never run) is read as a piece.
    if (element.due != never)
        return false;
    const std::string_view text(element.name, strnlen(element.name, name_field_size));
    piece_header header{};
    if (!read_header(text, header) || text.size() != header_size + chars_of_piece(header.piece, header.length))
        return false;
    vm.periodic_interval = std::bit_cast<float>(header.interval);
    vm.periodic_last = std::bit_cast<float>(header.last);
    std::memcpy(vm.periodic_name + header.piece * piece_chars, text.data() + header_size,
                chars_of_piece(header.piece, header.length));
    vm.periodic_name[header.length] = '\0';
    return true;
}
