// continue_run.h - Continue: check the engine, write the configuration,
// install the driver shim, drop the marker, store the choices and start the
// engine.
//
// Effects are made in this order and kept when a later step stops: gfx.cfg,
// the backup rename, the installed shim, the marker, the stored choices.
// Nothing is undone and the backup is never restored. The caller ends the
// application when the engine was started; on a stop (an engine that could
// not be started included, after "Failed to start hl.exe!") the launcher
// keeps running so that the player can try again or quit.
#pragma once

#include "auto_start.h"
#include "choices.h"
#include "launcher_platform.h"

#include <string_view>

namespace launcher {

enum class ContinueOutcome { EngineStarted, Stopped };

inline constexpr std::string_view EngineMissingText = "Failed to start hl.exe!";
inline constexpr std::string_view DriverMissingText =
    "Nightwell OpenGL driver (nightdrv.dll) not found. Please reinstall Nightwell.\r\n"
    "Would you like to make an attempt to run without this driver?";
inline constexpr std::string_view DriverCopyFailedText =
    "Cannot copy Nightwell OpenGL driver (nightdrv.dll).\r\n"
    "Would you like to make an attempt to run without this driver?";
inline constexpr std::string_view MarkerFailedText = "Failed to write running.ini!";

// gfx.cfg is written and all eleven choices stored only when the window was
// shown (AutoStart is Window); "NotFirstRun" is stored either way.
ContinueOutcome RunContinue(LauncherPlatform &platform, const Choices &choices, StartMode AutoStart);

} // namespace launcher
