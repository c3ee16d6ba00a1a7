// contained_name.cpp - the name rules of game-folder files, the same on
// every system so that a modification refused on one is refused on all.
#include "os/contained_file.h"

#include <string_view>

namespace os {

namespace {

// ':' would name a drive or a Windows file stream; '\\' is a separator there
// and an ordinary character here, so both systems refuse both.
constexpr std::string_view refused_characters("\\:\0", 3);

// Windows opens these devices for a file of the name in any folder, with any
// extension: "con.lua" would read the server's console and hold the server.
constexpr std::string_view device_names[] = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
constexpr std::string_view numbered_device_names[] = {"com", "lpt"}; // with a digit 1 to 9

bool same_letters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// The component's stem (up to its first '.', trailing blanks dropped as
// Windows drops them) names a device.
bool is_device_name(std::string_view component) {
    std::string_view stem = component.substr(0, component.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    for (std::string_view device : device_names)
        if (same_letters(stem, device))
            return true;
    for (std::string_view device : numbered_device_names)
        if (stem.size() == 4 && same_letters(stem.substr(0, 3), device) && stem[3] >= '1' && stem[3] <= '9')
            return true;
    return false;
}

} // namespace

const char *containment_text(Containment result) {
    switch (result) {
    case Containment::inside:
        return "is inside";
    case Containment::bad_name:
        return "is not a name inside";
    case Containment::outside:
        return "leads outside";
    case Containment::missing:
        return "cannot be opened in";
    }
    return "cannot be opened in";
}

bool contained_name(const std::string &relative) {
    if (relative.empty() || relative.front() == '/' || relative.find_first_of(refused_characters) != std::string::npos)
        return false;
    std::string_view rest(relative);
    while (!rest.empty()) {
        const std::size_t cut = rest.find('/');
        const std::string_view component = rest.substr(0, cut);
        if (component == ".." || is_device_name(component))
            return false;
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return true;
}

} // namespace os
