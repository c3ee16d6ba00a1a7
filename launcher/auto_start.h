// auto_start.h - whether the launcher skips its window (AutoStart).
//
// After the first run that reached the engine, the launcher starts the engine
// at once with the stored choices; "-setup" anywhere in its command line
// (program path included, case-sensitive) brings the window back.
#pragma once

#include "launcher_platform.h"

#include <string_view>

namespace launcher {

// The value of AutoStart: Automatic skips the window.
enum class StartMode { Window, Automatic };

inline constexpr std::string_view setup_switch = "-setup";

// Reads "NotFirstRun" and looks for "-setup" in the command line.
StartMode DecideAutoStart(LauncherPlatform &platform);

} // namespace launcher
