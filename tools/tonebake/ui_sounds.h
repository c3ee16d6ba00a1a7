// ui_sounds.h - the sounds the UI library plays by name, below the game
// folder's "hudkit/" folder, and how each is made.
//
//   tone0 .. tone11   the keypad's keys ('*', '0', '#', '1' .. '9'): the
//                     telephone keypad's two-frequency tones, 0.15 s
//   kp_success        two rising notes
//   kp_fail           a low buzz
//   db_click          a short tick
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonebake {

inline constexpr int sample_rate = 22050;

struct UiSound {
    std::string name;             // file name below "hudkit/", with ".wav"
    std::vector<int16_t> samples; // mono, at sample_rate
};

std::vector<UiSound> ui_sounds();

} // namespace tonebake
