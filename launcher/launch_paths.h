// launch_paths.h - the files Continue works with, all derived from the
// launcher's own path by plain text concatenation (nothing is resolved or
// normalised), and the engine's start parameters.
//
// Layout: the engine folder holds the engine; the launcher, the driver shim
// "nightdrv.dll" and the marker "running.ini" lie two folder levels below
// it; the launcher's file name names the game folder the engine loads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "os/system_kind.h"

namespace launcher {

// What differs between Windows and POSIX installations.
struct PathStyle {
    char separator;
    // The engine executable's file name.
    std::string_view engine_file;
    // Characters cut from the end of the launcher's file name to get the game
    // folder name: ".exe" on Windows, nothing where programs carry no
    // extension.
    std::size_t program_extension_length;
};

inline constexpr PathStyle windows_path_style{'\\', "hl.exe", 4};
inline constexpr PathStyle posix_path_style{'/', "hl", 0};
inline constexpr PathStyle host_path_style = os::windows_host ? windows_path_style : posix_path_style;

// The shim keeps its Windows file names on every system: the engine loads it
// under the name of the system OpenGL library.
inline constexpr std::string_view driver_source_file = "nightdrv.dll";
inline constexpr std::string_view installed_library_file = "opengl32.dll";
inline constexpr std::string_view library_backup_file = "opengl32.dl~";
inline constexpr std::string_view marker_file_name = "running.ini";

struct LaunchPaths {
    std::string launcher_path;
    std::string launcher_folder;   // up to and including the last separator
    std::string game_folder_name;  // file name less the program extension
    std::string engine_folder;     // launcher folder + "../../"
    std::string engine_path;
    std::string installed_library;
    std::string library_backup;
    std::string driver_source;
    std::string marker_file;
};

LaunchPaths BuildLaunchPaths(std::string_view launcher_path, const PathStyle &style);

// "-gl -32bpp -game " + game folder name + " " + the launcher's command line.
// The game folder name is quoted when it holds blanks or quotes, so that it
// stays one argument.
std::string EngineParameters(const LaunchPaths &paths, std::string_view command_line);

} // namespace launcher
