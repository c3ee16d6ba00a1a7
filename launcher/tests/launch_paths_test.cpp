// launch_paths_test.cpp - paths derived from the launcher's own path in both
// path styles, and the engine's start parameters.
#include "launch_paths.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

// Checks how BuildLaunchPaths splits the launcher's path into folder and game name and derives the
// other paths from them, and how EngineParameters turns the result into the engine's arguments.
// The path style is passed in, so Windows and POSIX paths are both tested on whatever system runs
// the tests.
struct PathCase {
    const char *launcher;
    const PathStyle *style;
    const char *folder;
    const char *game;
    const char *engine_folder;
};

void PrintTo(const PathCase &c, std::ostream *out) { *out << c.launcher; }

class LaunchPathsByStyle : public ::testing::TestWithParam<PathCase> {};

// Nothing is normalized: the two parent steps are simply appended to the launcher's folder and
// stay visible in the paths built on it.
TEST_P(LaunchPathsByStyle, PlainConcatenation) {
    const PathCase &c = GetParam();
    LaunchPaths paths = BuildLaunchPaths(c.launcher, *c.style);
    const std::string engine_folder = c.engine_folder;
    EXPECT_EQ(paths.launcher_path, c.launcher);
    EXPECT_EQ(paths.launcher_folder, c.folder);
    EXPECT_EQ(paths.game_folder_name, c.game);
    EXPECT_EQ(paths.engine_folder, engine_folder);
    // Only the engine's file name depends on the style; the names below are the same for both.
    EXPECT_EQ(paths.engine_path, engine_folder + std::string(c.style->engine_file));
    EXPECT_EQ(paths.installed_library, engine_folder + "opengl32.dll");
    EXPECT_EQ(paths.library_backup, engine_folder + "opengl32.dl~");
    EXPECT_EQ(paths.driver_source, std::string(c.folder) + "nightdrv.dll");
    EXPECT_EQ(paths.marker_file, std::string(c.folder) + "running.ini");
}

// The folder keeps its closing separator. A bare "nightwell" has an empty folder, so its engine
// folder is just "../../". The POSIX style cuts nothing from the name, which is why "nightwell.sh"
// stays whole.
INSTANTIATE_TEST_SUITE_P(
    Styles, LaunchPathsByStyle,
    ::testing::Values(
        PathCase{"C:\\Games\\HL\\nightwell\\nightwell.exe", &windows_path_style, "C:\\Games\\HL\\nightwell\\",
                 "nightwell", "C:\\Games\\HL\\nightwell\\..\\..\\"},
        PathCase{"C:\\HL\\mods\\Emberfall.EXE", &windows_path_style, "C:\\HL\\mods\\", "Emberfall",
                 "C:\\HL\\mods\\..\\..\\"},
        // Four characters are cut whatever they are; a shorter name leaves none.
        PathCase{"C:\\HL\\mods\\nw.bin", &windows_path_style, "C:\\HL\\mods\\", "nw", "C:\\HL\\mods\\..\\..\\"},
        PathCase{"C:\\HL\\mods\\abc", &windows_path_style, "C:\\HL\\mods\\", "", "C:\\HL\\mods\\..\\..\\"},
        PathCase{"/games/hl/nightwell/nightwell", &posix_path_style, "/games/hl/nightwell/", "nightwell",
                 "/games/hl/nightwell/../../"},
        PathCase{"/games/hl/mods/nightwell.sh", &posix_path_style, "/games/hl/mods/", "nightwell.sh",
                 "/games/hl/mods/../../"},
        PathCase{"nightwell", &posix_path_style, "", "nightwell", "../../"}));

// The command line is added as it stands, with its own quotes, and is not split or quoted again.
TEST(EngineParameters, SwitchesGameFolderAndTheWholeCommandLine) {
    LaunchPaths paths = BuildLaunchPaths("C:\\HL\\nightwell\\nightwell.exe", windows_path_style);
    EXPECT_EQ(EngineParameters(paths, "\"C:\\HL\\nightwell\\nightwell.exe\" -setup"),
              "-gl -32bpp -game nightwell \"C:\\HL\\nightwell\\nightwell.exe\" -setup");
}

// Quotes appear only when the name needs them: "nightwell" above goes without. Unquoted, the
// engine would see "night" as the game and "well" as a separate argument.
TEST(EngineParameters, GameFolderWithBlanksStaysOneArgument) {
    LaunchPaths paths = BuildLaunchPaths("/games/hl/mods/night well", posix_path_style);
    EXPECT_EQ(EngineParameters(paths, "x"), "-gl -32bpp -game \"night well\" x");
}

} // namespace
} // namespace launcher
