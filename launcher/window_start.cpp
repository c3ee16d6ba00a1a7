// window_start.cpp - the start decided at window creation.
#include "window_start.h"

namespace launcher {

WindowStart StartAtCreation(LauncherPlatform &platform, const Choices &choices) {
    constexpr WindowStart shown{CreationEnd::ShowWindow, StartMode::Window};
    if (DecideAutoStart(platform) == StartMode::Window)
        return shown;
    if (RunContinue(platform, choices, StartMode::Automatic) == ContinueOutcome::EngineStarted)
        return {CreationEnd::EngineStarted, StartMode::Automatic};
    return shown;
}

} // namespace launcher
