// ui_watch.cpp - stamps of the UI's data files and the reload they ask for.
#include "client/ui_watch.h"

#include "path_text.h"

#include <algorithm>
#include <cctype>

namespace devhost {

namespace fs = std::filesystem;

namespace {

// Where the UI library reads each kind of data; `name` picks one file of
// the folder, else every file whose name ends with `extension`.
struct Place {
    const char *kind; // hud_reload's word
    const char *folder;
    const char *name;
    const char *extension;
};

constexpr Place places[] = {
    {"themes", "gfx/vgui", "themes.txt", nullptr},
    {"texts", "system", nullptr, ".dat"},
    {"fonts", "gfx/vgui/fonts", nullptr, ".tga"},
    {"images", "gfx/vgui", nullptr, ".tga"},
};
constexpr size_t place_count = std::size(places);

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Letter case aside, as the engine's loader on Windows takes names.
bool ends_with(const std::string &name, const char *extension) {
    const std::string tail(extension);
    if (name.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), name.end() - static_cast<long>(tail.size()),
                      [](char a, char b) { return lower(a) == lower(b); });
}

} // namespace

UiWatch::UiWatch(Console &console, const GameFolder &game)
    : console_(console), game_(game), stamps_(place_count), told_too_many_(place_count, false) {}

UiWatch::Stamps UiWatch::look(size_t place) {
    const Place &where = places[place];
    Stamps stamps;
    const fs::path folder = game_.resolve(where.folder);
    if (folder.empty())
        return stamps;
    std::error_code error;
    // A missing file reads as no stamp: its coming back is a change too.
    auto note = [&stamps](const fs::path &file) {
        std::error_code e;
        if (!fs::is_regular_file(file, e))
            return;
        Stamp stamp{fs::last_write_time(file, e), fs::file_size(file, e)};
        if (!e)
            stamps[file] = stamp;
    };
    if (where.name) {
        note(folder / where.name);
        return stamps;
    }
    size_t looked = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (++looked > most_files) {
            if (!told_too_many_[place])
                console_.printf("devhost: --watch looks at the first %llu files of %s only\n",
                                static_cast<unsigned long long>(most_files), where.folder);
            told_too_many_[place] = true;
            break;
        }
        // As UTF-8: a Windows name the ANSI code page cannot spell would
        // make string() throw.
        if (ends_with(path_text(it->path().filename()), where.extension))
            note(it->path());
    }
    return stamps;
}

void UiWatch::watch() {
    std::string kinds;
    for (size_t place = 0; place < place_count; ++place) {
        Stamps now = look(place);
        if (started_ && now != stamps_[place])
            kinds += std::string(" ") + places[place].kind;
        stamps_[place] = std::move(now);
    }
    started_ = true;
    if (!kinds.empty())
        console_.queue("hud_reload" + kinds);
}

} // namespace devhost
