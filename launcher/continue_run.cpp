// continue_run.cpp - the steps of Continue.
#include "continue_run.h"

#include "gfx_config.h"
#include "launch_paths.h"
#include "stored_choices.h"

namespace launcher {

namespace {
enum class Step { GoOn, Stop };

bool player_says_yes(LauncherPlatform &platform, std::string_view question) {
    return platform.show_warning(question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

// Keeps the first library ever found as the backup; an existing backup is
// never replaced. A failed rename is not examined: the copy then simply
// overwrites the library.
void keep_first_library(LauncherPlatform &platform, const LaunchPaths &paths) {
    if (!platform.file_exists(paths.installed_library) || platform.file_exists(paths.library_backup))
        return;
    platform.rename_file(paths.installed_library, paths.library_backup);
}

Step install_driver(LauncherPlatform &platform, const LaunchPaths &paths) {
    if (!platform.file_exists(paths.driver_source))
        return player_says_yes(platform, DriverMissingText) ? Step::GoOn : Step::Stop;
    if (platform.copy_file(paths.driver_source, paths.installed_library))
        return Step::GoOn;
    return player_says_yes(platform, DriverCopyFailedText) ? Step::GoOn : Step::Stop;
}

Step create_marker(LauncherPlatform &platform, const LaunchPaths &paths) {
    if (platform.create_empty_file(paths.marker_file))
        return Step::GoOn;
    platform.show_warning(MarkerFailedText, MessageButtons::Ok);
    return Step::Stop;
}

StoreScope scope_for(StartMode AutoStart) {
    return AutoStart == StartMode::Window ? StoreScope::AllChoices : StoreScope::RunFlagOnly;
}
} // namespace

ContinueOutcome RunContinue(LauncherPlatform &platform, const Choices &choices, StartMode AutoStart) {
    const LaunchPaths paths = BuildLaunchPaths(platform.launcher_path(), host_path_style);
    if (!platform.file_exists(paths.engine_path)) {
        platform.show_warning(EngineMissingText, MessageButtons::Ok);
        return ContinueOutcome::Stopped;
    }
    if (AutoStart == StartMode::Window)
        WriteGfxConfig(platform, choices);
    keep_first_library(platform, paths);
    if (install_driver(platform, paths) == Step::Stop)
        return ContinueOutcome::Stopped;
    if (create_marker(platform, paths) == Step::Stop)
        return ContinueOutcome::Stopped;
    StoreChoices(platform, choices, scope_for(AutoStart));
    // The engine runs on its own and is not waited for. A start that failed
    // is said, and the launcher stays, rather than ending as if it had run.
    if (!platform.start_program(paths.engine_path, EngineParameters(paths, platform.command_line()),
                                paths.engine_folder)) {
        platform.show_warning(EngineMissingText, MessageButtons::Ok);
        return ContinueOutcome::Stopped;
    }
    return ContinueOutcome::EngineStarted;
}

} // namespace launcher
