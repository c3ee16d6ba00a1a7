// preset_table.cpp - the quality presets.
#include "preset_table.h"

namespace launcher {

// Even the lowest level keeps medium textures and minimal effects, and model
// quality stops at "high": the modification's art needs at least that.
const std::array<PresetRow, quality_level_count> PresetTable{{
    // box:  2  3  4  5  6  7  8  9 10 11
    PresetRow{0, 0, 0, 1, 0, 1, 0, 0, 0, 0}, // low
    PresetRow{1, 0, 0, 1, 1, 2, 0, 1, 1, 1}, // medium
    PresetRow{1, 1, 0, 2, 2, 3, 1, 1, 2, 2}, // high
    PresetRow{1, 1, 1, 3, 3, 3, 1, 1, 3, 2}, // maximal
}};

void ApplyPreset(Choices &choices) {
    int level = choices.box(level_box);
    if (level < 0 || level >= quality_level_count)
        return;
    const PresetRow &row = PresetTable[static_cast<std::size_t>(level)];
    for (int column = 0; column < option_box_count; ++column)
        choices.box(first_option_box + column) = row[static_cast<std::size_t>(column)];
}

} // namespace launcher
