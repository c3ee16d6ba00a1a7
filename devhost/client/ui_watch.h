// ui_watch.h - the UI's data under --watch: themes, string packages, fonts
// and images read again when their files change, while the level runs.
//
// The watch looks at the files where the UI library reads them:
//   themes  gfx/vgui/themes.txt
//   texts   system/*.dat
//   fonts   gfx/vgui/fonts/*.tga
//   images  gfx/vgui/*.tga
// and notes each file's modification time and size. When a kind's files
// changed (one edited, added or removed since the last look) it queues the
// library's own "hud_reload" line with the kinds that changed, and the
// caller runs the queue. The library, not a new init, does the reload: an
// init reads neither the themes nor the pictures again, and it would reset
// the game state, the cursor and open menus the mod maker is looking at.
//
// Call order: construct once the UI plug-in is loaded, then watch() once a
// frame; the first call only takes the stamps. A package caught while it is
// being written is refused by the library (it keeps the old texts), and the
// write's end changes the stamp again, which brings the whole file in.
#pragma once

#include "console.h"
#include "game_folder.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace devhost {

class UiWatch {
public:
    UiWatch(Console &console, const GameFolder &game);

    // Queues "hud_reload <kinds>" for the kinds whose files changed since the
    // last call; the first call only takes the stamps.
    void watch();

    // The most files of one place looked at: a folder of a huge number of
    // files would slow every frame. The rest are not watched (said once).
    static constexpr size_t most_files = 4096;

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        uintmax_t size;
        bool operator==(const Stamp &) const = default;
    };
    using Stamps = std::map<std::filesystem::path, Stamp>;

    Stamps look(size_t place);

    Console &console_;
    const GameFolder &game_;
    std::vector<Stamps> stamps_; // by place
    std::vector<bool> told_too_many_;
    bool started_ = false;
};

} // namespace devhost
