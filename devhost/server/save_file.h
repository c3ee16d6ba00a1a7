// save_file.h - the byte format of the dev host's saved games.
//
// A saved game is one file:
//   8 bytes   magic "NWSAVE\0\0"
//   4 bytes   format version (save_format_version)
//   8 bytes   FNV-1a 64 checksum of everything after it
//   body      map name, host time, the world's own bytes, then the VM's
//             elements of each kind (delayed firings, timers, flags), each kind
//             a count followed by that many element records as the VM wrote
//             them (80, 132 and 72 bytes).
// Numbers are little-endian. Texts and blobs are a 32-bit length and bytes.
//
// decode_save checks the whole file before it gives anything back, so a
// truncated, corrupt or other-version file is refused before any running
// state is touched. The checksum guards against damage, not against tampering.
#pragma once

#include "mapscript.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devhost {

// Raised whenever the body's layout changes; older files are refused.
constexpr uint32_t save_format_version = 1;

struct SavedGame {
    std::string map;
    float time = 0.0f;
    std::string world; // the world's own bytes, opaque here
    std::vector<vm_delayed_fire_element> delayed_fires;
    std::vector<vm_timer_element> timers;
    std::vector<vm_flag_element> flags;
};

std::string encode_save(const SavedGame &game);

// The checksum a file's header carries for the body after it.
uint64_t save_checksum(std::string_view body);

// Fills `game` and returns true, or returns false with `why` set to a short
// reason ("truncated", "checksum mismatch", ...) and `game` unspecified. A
// file whose contents saved_game_problem() objects to is refused too.
bool decode_save(std::string_view bytes, SavedGame &game, std::string &why);

// A number that is not finite: the host time or a pending firing's or
// timer's due time (pending work would run all at once or never), or a
// firing's value; empty when there is none. Checked on saving as well, so
// that every file the dev host writes loads again.
std::string saved_game_problem(const SavedGame &game);

} // namespace devhost
