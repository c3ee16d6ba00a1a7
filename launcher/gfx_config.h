// gfx_config.h - the graphics configuration file "gfx.cfg": the eleven
// choices turned into console-variable lines that the engine executes.
//
// Single-byte text, every line ended by CR LF, built whole in memory and
// written in one piece into the working folder, replacing any earlier file.
// Nothing reads it back.
#pragma once

#include "choices.h"
#include "launcher_platform.h"

#include <string>
#include <string_view>

namespace launcher {

inline constexpr std::string_view GfxConfigFile = "gfx.cfg";
inline constexpr std::string_view GfxConfigFailedText = "Failed to write gfx.cfg!";

// The whole text for `choices`. An index with no lines of its own (no
// selection in a many-choice box, a level outside 0 to 3) adds nothing; in
// an on/off box every index but 0 counts as on.
std::string GfxConfigText(const Choices &choices);

// Writes the text to "gfx.cfg"; when that fails, shows the warning and
// returns as if it had worked, so that the start goes on.
void WriteGfxConfig(LauncherPlatform &platform, const Choices &choices);

} // namespace launcher
