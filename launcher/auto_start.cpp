// auto_start.cpp - the AutoStart decision.
#include "auto_start.h"

#include "stored_choices.h"

#include <string>

namespace launcher {

StartMode DecideAutoStart(LauncherPlatform &platform) {
    if (!ReadNotFirstRun(platform))
        return StartMode::Window;
    // A plain text search: "-setup" inside the program's own path counts too.
    if (platform.command_line().find(setup_switch) != std::string::npos)
        return StartMode::Window;
    return StartMode::Automatic;
}

} // namespace launcher
