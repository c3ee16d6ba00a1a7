// preset_table.h - the fixed option settings of each quality level, and
// ApplyPreset, which sets the ten option boxes from the chosen level.
#pragma once

#include "choices.h"

#include <array>

namespace launcher {

// Rows: quality levels (box 1's items). Columns: option boxes 2 to 11 in box
// number order, which is not their order on the screen.
inline constexpr int quality_level_count = 4;
inline constexpr int option_box_count = box_count - 1;
using PresetRow = std::array<int, option_box_count>;

extern const std::array<PresetRow, quality_level_count> PresetTable;

// Sets boxes 2 to 11 to the row of the level in box 1, whatever they held.
// A level outside the table (no selection) leaves them as they are.
void ApplyPreset(Choices &choices);

} // namespace launcher
