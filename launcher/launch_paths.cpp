// launch_paths.cpp - building the launch paths.
#include "launch_paths.h"

#include "os/command_line.h"

namespace launcher {

namespace {
// The engine's switches: OpenGL renderer, 32-bit colour, then the game folder.
constexpr std::string_view engine_switches = "-gl -32bpp -game ";

// The trailing separator lets a file name be appended directly, as in "..\..\hl.exe".
std::string up_two_levels(char separator) {
    return std::string("..") + separator + ".." + separator;
}

// The file name less its extension; a name shorter than the extension
// leaves nothing.
std::string game_folder_of(std::string_view file_name, std::size_t extension_length) {
    // Sizes are unsigned: without this check a 3-character name less 4 would wrap to a huge count,
    // and substr would return the whole name.
    if (file_name.size() <= extension_length)
        return {};
    return std::string(file_name.substr(0, file_name.size() - extension_length));
}
} // namespace

// Splits the path after its last separator and builds the other paths from the folder half. In the
// Windows style "C:\g\mod\bin\run.exe" gives the game folder name "run" and the engine path
// "C:\g\mod\bin\..\..\hl.exe".
LaunchPaths BuildLaunchPaths(std::string_view launcher_path, const PathStyle &style) {
    std::size_t last = launcher_path.rfind(style.separator);
    // Without a separator the launcher folder stays empty, so the paths built on it are relative.
    std::size_t name_start = last == std::string_view::npos ? 0 : last + 1;
    LaunchPaths paths;
    paths.launcher_path = std::string(launcher_path);
    paths.launcher_folder = std::string(launcher_path.substr(0, name_start));
    paths.game_folder_name = game_folder_of(launcher_path.substr(name_start), style.program_extension_length);
    paths.engine_folder = paths.launcher_folder + up_two_levels(style.separator);
    paths.engine_path = paths.engine_folder + std::string(style.engine_file);
    paths.installed_library = paths.engine_folder + std::string(installed_library_file);
    paths.library_backup = paths.engine_folder + std::string(library_backup_file);
    paths.driver_source = paths.launcher_folder + std::string(driver_source_file);
    paths.marker_file = paths.launcher_folder + std::string(marker_file_name);
    return paths;
}

std::string EngineParameters(const LaunchPaths &paths, std::string_view command_line) {
    std::string parameters(engine_switches);
    parameters += os::quote_command_line_argument(paths.game_folder_name);
    parameters += ' ';
    // Appended as it stands because it can hold several arguments; quoting it whole would merge
    // them into one.
    parameters += command_line;
    return parameters;
}

} // namespace launcher
