// contained_name.cpp - the name rules of game-folder files, the same on
// every system so that a modification refused on one is refused on all.
#include "os/contained_file.h"

#include <string_view>

namespace os {

namespace {
// ':' would name a drive or a Windows file stream; '\\' is a separator there
// and an ordinary character here, so both systems refuse both.
constexpr std::string_view refused_characters("\\:\0", 3);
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
        if (rest.substr(0, cut) == "..")
            return false;
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return true;
}

} // namespace os
