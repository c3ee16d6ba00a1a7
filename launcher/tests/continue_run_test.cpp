// continue_run_test.cpp - Continue in temporary engine folders: which files
// it leaves, what it asks, what it stores and how it starts the engine.
#include "continue_run.h"
#include "fake_platform.h"
#include "gfx_config.h"
#include "temp_folder.h"
#include "window_start.h"

#include <gtest/gtest.h>

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// engine/hl, engine/mods/nightwell/{nightwell, nightdrv.dll}, and a separate
// working folder for gfx.cfg.
class ContinueRun : public ::testing::Test {
protected:
    // Runs RunContinue on real files in a temporary engine tree and checks the files left behind,
    // the messages, the stored settings and the recorded engine start. SetUp builds an
    // installation in which each step can succeed; a test then removes, adds or blocks something
    // before it calls run(). Together the tests pin the order of the steps: look for the engine,
    // write gfx.cfg, back up and install the library, create the marker, and only then store the
    // settings and start the engine.
    void SetUp() override {
        platform.launcher_path_text = (launcher_folder() / "nightwell").string();
        platform.command_line_text = platform.launcher_path_text + " -setup";
        // FakePlatform places relative paths below this folder only when it is set, and the folder
        // must exist before gfx.cfg can be written there.
        platform.working_folder = root / "work";
        fs::create_directories(platform.working_folder);
        write_text(launcher_folder() / "nightwell", "launcher");
        // Each file has contents of its own, so a test can tell which one ended up as
        // opengl32.dll.
        write_text(launcher_folder() / "nightdrv.dll", "SHIM");
        write_text(engine() / "hl", "engine");
        // Level 1, followed by the ten option values that the preset test expects for that level.
        choices.index = {1, 1, 0, 0, 1, 1, 2, 0, 1, 1, 1};
    }

    fs::path engine() const { return root / "engine"; }
    fs::path launcher_folder() const { return engine() / "mods" / "nightwell"; }
    // Kept as plain text with "/../../" and the closing slash, because the recorded start is
    // compared character by character.
    std::string engine_folder_text() const { return launcher_folder().string() + "/../../"; }
    fs::path gfx_cfg() const { return platform.working_folder / "gfx.cfg"; }
    fs::path marker() const { return launcher_folder() / "running.ini"; }

    ContinueOutcome run(StartMode mode = StartMode::Window) { return RunContinue(platform, choices, mode); }

    std::map<std::string, std::string> all_stored() const {
        std::map<std::string, std::string> expected{{"Settings/NotFirstRun", "1"}};
        for (int number = 1; number <= box_count; ++number)
            expected["Settings/Setting" + std::to_string(number)] = std::to_string(choices.box(number));
        return expected;
    }

    // Must stay above root, which is initialized from it: members are constructed in the order of
    // their declaration.
    TempFolder root_folder;
    fs::path root = root_folder.path();
    FakePlatform platform;
    Choices choices;
};

TEST_F(ContinueRun, StartsTheEngineWithTheShimInstalled) {
    EXPECT_EQ(run(), ContinueOutcome::EngineStarted);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(read_text(engine() / "opengl32.dll"), "SHIM");
    EXPECT_FALSE(fs::exists(engine() / "opengl32.dl~")); // nothing to keep
    EXPECT_TRUE(fs::exists(marker()));
    EXPECT_EQ(fs::file_size(marker()), 0u);
    EXPECT_EQ(read_text(gfx_cfg()), GfxConfigText(choices));
    ASSERT_EQ(platform.starts.size(), 1u);
    EXPECT_EQ(platform.starts[0].file, engine_folder_text() + "hl");
    // The launcher's whole command line is passed on after the fixed switches, its own path and
    // "-setup" included.
    EXPECT_EQ(platform.starts[0].parameters, "-gl -32bpp -game nightwell " + platform.command_line_text);
    EXPECT_EQ(platform.starts[0].directory, engine_folder_text());
}

// The launcher does not end as if the engine ran: it says so and stays.
TEST_F(ContinueRun, EngineThatCannotStartIsReportedAndStops) {
    platform.start_succeeds = false;
    EXPECT_EQ(run(), ContinueOutcome::Stopped);
    EXPECT_EQ(platform.message_texts(), std::vector<std::string>{"Failed to start hl.exe!"});
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::Ok);
    // The attempt was made once and is not repeated after the failure.
    EXPECT_EQ(platform.starts.size(), 1u);
    EXPECT_TRUE(platform.opened.empty());
}

TEST_F(ContinueRun, EngineMissingStopsBeforeAnythingIsWritten) {
    fs::remove(engine() / "hl");
    // A library is put in place so the test can show that it is neither replaced nor moved to the
    // backup name.
    write_text(engine() / "opengl32.dll", "SYSTEM");
    EXPECT_EQ(run(), ContinueOutcome::Stopped);
    EXPECT_EQ(platform.message_texts(), std::vector<std::string>{"Failed to start hl.exe!"});
    EXPECT_FALSE(fs::exists(gfx_cfg()));
    EXPECT_EQ(read_text(engine() / "opengl32.dll"), "SYSTEM");
    EXPECT_FALSE(fs::exists(engine() / "opengl32.dl~"));
    EXPECT_FALSE(fs::exists(marker()));
    // Not even the run flag is stored, so the next launch will not start automatically on account
    // of this run.
    EXPECT_TRUE(platform.settings.empty());
    EXPECT_TRUE(platform.starts.empty());
}

TEST_F(ContinueRun, FirstLibraryFoundBecomesTheBackupOnce) {
    write_text(engine() / "opengl32.dll", "SYSTEM");
    EXPECT_EQ(run(), ContinueOutcome::EngineStarted);
    EXPECT_EQ(read_text(engine() / "opengl32.dl~"), "SYSTEM");
    EXPECT_EQ(read_text(engine() / "opengl32.dll"), "SHIM");
    // The next run finds both: the backup keeps the system library.
    write_text(launcher_folder() / "nightdrv.dll", "SHIM2");
    // opengl32.dll is now the shim from the first run. Backing it up again would overwrite
    // "SYSTEM", the only copy of the original library. The new contents "SHIM2" show that the shim
    // itself is copied afresh on each run.
    EXPECT_EQ(run(), ContinueOutcome::EngineStarted);
    EXPECT_EQ(read_text(engine() / "opengl32.dl~"), "SYSTEM");
    EXPECT_EQ(read_text(engine() / "opengl32.dll"), "SHIM2");
}

// One driver problem with one scripted answer. shim_present picks the problem: true makes the copy
// fail, false takes its source away. The outcome depends on the answer alone, the question on the
// problem.
struct DriverCase {
    const char *name;
    bool shim_present;         // else nightdrv.dll is missing
    MessageAnswer answer;
    const char *question;
    ContinueOutcome outcome;
};

void PrintTo(const DriverCase &c, std::ostream *out) { *out << c.name; }

class DriverProblems : public ContinueRun, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverProblems, YesGoesOnWithoutTheDriverAnyOtherAnswerStops) {
    const DriverCase &c = GetParam();
    // With a backup already there, opengl32.dll is not moved aside, so the directory created below
    // stays in the way of the copy.
    write_text(engine() / "opengl32.dl~", "FIRST");
    if (c.shim_present)
        fs::create_directory(engine() / "opengl32.dll"); // the copy cannot replace it
    else
        fs::remove(launcher_folder() / "nightdrv.dll");
    // One answer is enough, since exactly one question is expected; the message count below would
    // reveal a second.
    platform.answers = {c.answer};

    EXPECT_EQ(run(), c.outcome);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, c.question);
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNo);
    // gfx.cfg comes before the driver step and stays either way.
    EXPECT_TRUE(fs::exists(gfx_cfg()));
    EXPECT_EQ(read_text(engine() / "opengl32.dl~"), "FIRST");
    // Marker, run flag and engine start go together: after Yes all three are present, after No
    // none is.
    bool started = c.outcome == ContinueOutcome::EngineStarted;
    EXPECT_EQ(fs::exists(marker()), started);
    EXPECT_EQ(platform.settings.count("Settings/NotFirstRun"), started ? 1u : 0u);
    EXPECT_EQ(platform.starts.size(), started ? 1u : 0u);
}

// The questions are taken with data() and used as C strings, so both text constants must be
// null-terminated. The case names become part of the test names, so they have to be unique and
// free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Answers, DriverProblems,
    ::testing::Values(
        DriverCase{"MissingYes", false, MessageAnswer::Yes, DriverMissingText.data(), ContinueOutcome::EngineStarted},
        DriverCase{"MissingNo", false, MessageAnswer::No, DriverMissingText.data(), ContinueOutcome::Stopped},
        DriverCase{"CopyFailsYes", true, MessageAnswer::Yes, DriverCopyFailedText.data(), ContinueOutcome::EngineStarted},
        DriverCase{"CopyFailsNo", true, MessageAnswer::No, DriverCopyFailedText.data(), ContinueOutcome::Stopped}),
    [](const ::testing::TestParamInfo<DriverCase> &param_info) { return std::string(param_info.param.name); });

// The backup is made by moving the library, not by copying it, so when no shim follows the engine
// folder has no opengl32.dll at all.
TEST_F(ContinueRun, MissingDriverWithYesLeavesNoLibraryAfterTheBackup) {
    write_text(engine() / "opengl32.dll", "SYSTEM");
    fs::remove(launcher_folder() / "nightdrv.dll");
    platform.answers = {MessageAnswer::Yes};
    EXPECT_EQ(run(), ContinueOutcome::EngineStarted);
    // The engine falls back to the system library.
    EXPECT_FALSE(fs::exists(engine() / "opengl32.dll"));
    EXPECT_EQ(read_text(engine() / "opengl32.dl~"), "SYSTEM");
}

TEST_F(ContinueRun, MarkerFailureStopsBeforeTheChoicesAreStored) {
    // A directory with the marker's name makes creating the file fail.
    fs::create_directory(marker());
    EXPECT_EQ(run(), ContinueOutcome::Stopped);
    EXPECT_EQ(platform.message_texts(), std::vector<std::string>{"Failed to write running.ini!"});
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::Ok);
    // What came before stays.
    EXPECT_EQ(read_text(engine() / "opengl32.dll"), "SHIM");
    // Storing comes after the marker, so a run that fails here leaves no run flag behind.
    EXPECT_TRUE(platform.settings.empty());
    EXPECT_TRUE(platform.starts.empty());
}

TEST_F(ContinueRun, MarkerIsEmptiedWhenItExists) {
    write_text(marker(), "left over");
    EXPECT_EQ(run(), ContinueOutcome::EngineStarted);
    EXPECT_EQ(fs::file_size(marker()), 0u);
}

TEST_F(ContinueRun, FromTheWindowWritesGfxConfigAndStoresAllChoices) {
    EXPECT_EQ(run(StartMode::Window), ContinueOutcome::EngineStarted);
    EXPECT_EQ(read_text(gfx_cfg()), GfxConfigText(choices));
    EXPECT_EQ(platform.settings, all_stored());
}

TEST_F(ContinueRun, AutomaticStartKeepsGfxConfigAndStoresOnlyTheRunFlag) {
    // GfxConfigText would not produce this text, so any rewrite of the file would be noticed.
    write_text(gfx_cfg(), "from the last time the window was used");
    // The level in choices is 1, so storing all choices would turn this "3" into "1".
    platform.settings["Settings/Setting1"] = "3";
    EXPECT_EQ(run(StartMode::Automatic), ContinueOutcome::EngineStarted);
    EXPECT_EQ(read_text(gfx_cfg()), "from the last time the window was used");
    EXPECT_EQ(platform.settings, (std::map<std::string, std::string>{{"Settings/NotFirstRun", "1"},
                                                                      {"Settings/Setting1", "3"}}));
    // An automatic start skips gfx.cfg and the indexes, but still installs the library.
    EXPECT_EQ(read_text(engine() / "opengl32.dll"), "SHIM");
}

TEST_F(ContinueRun, LauncherFileNameNamesTheGameFolder) {
    // The folder is still called nightwell, so the name passed with -game can only come from the
    // launcher's file name.
    platform.launcher_path_text = (launcher_folder() / "emberfall").string();
    platform.command_line_text = "emberfall";
    EXPECT_EQ(run(), ContinueOutcome::EngineStarted);
    ASSERT_EQ(platform.starts.size(), 1u);
    // The first "emberfall" is the game folder, the second is the command line passed on.
    EXPECT_EQ(platform.starts[0].parameters, "-gl -32bpp -game emberfall emberfall");
}

// ---- window creation: the automatic start and the window it leaves ----

struct CreationCase {
    const char *name;
    const char *not_first_run; // null: never stored
    const char *arguments;     // after the program path
    bool engine_present;
    bool driver_present;
    CreationEnd end;
    StartMode window_mode;
    std::size_t starts;
};

void PrintTo(const CreationCase &c, std::ostream *out) { *out << c.name; }

class StartAtWindowCreation : public ContinueRun, public ::testing::WithParamInterface<CreationCase> {};

// Whatever stopped an automatic start, the window that is then shown
// continues as a first run's does.
TEST_P(StartAtWindowCreation, EndsWithTheEngineOrAWindowThatContinuesAsAFirstRun) {
    const CreationCase &c = GetParam();
    if (c.not_first_run)
        platform.settings["Settings/NotFirstRun"] = c.not_first_run;
    platform.command_line_text = platform.launcher_path_text + c.arguments;
    if (!c.engine_present)
        fs::remove(engine() / "hl");
    if (!c.driver_present)
        fs::remove(launcher_folder() / "nightdrv.dll");
    write_text(gfx_cfg(), "kept");

    const WindowStart start = StartAtCreation(platform, choices);
    EXPECT_EQ(start.end, c.end);
    EXPECT_EQ(start.AutoStart, c.window_mode);
    EXPECT_EQ(platform.starts.size(), c.starts);
    // An automatic start, stopped or not, leaves gfx.cfg alone.
    EXPECT_EQ(read_text(gfx_cfg()), "kept");
    if (start.end == CreationEnd::EngineStarted)
        return;

    // The player, back at the window, continues with everything in place.
    write_text(engine() / "hl", "engine");
    write_text(launcher_folder() / "nightdrv.dll", "SHIM");
    choices.index = {3, 1, 1, 1, 3, 3, 3, 1, 1, 3, 2};
    EXPECT_EQ(RunContinue(platform, choices, start.AutoStart), ContinueOutcome::EngineStarted);
    EXPECT_EQ(read_text(gfx_cfg()), GfxConfigText(choices));
    EXPECT_EQ(platform.settings, all_stored());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StartAtWindowCreation,
    ::testing::Values(
        CreationCase{"FirstRun", nullptr, "", true, true, CreationEnd::ShowWindow, StartMode::Window, 0},
        CreationCase{"Setup", "1", " -setup", true, true, CreationEnd::ShowWindow, StartMode::Window, 0},
        CreationCase{"StoredRun", "1", "", true, true, CreationEnd::EngineStarted, StartMode::Automatic, 1},
        CreationCase{"StoredRunEngineMissing", "1", "", false, true, CreationEnd::ShowWindow, StartMode::Window, 0},
        CreationCase{"StoredRunDriverDeclined", "1", "", true, false, CreationEnd::ShowWindow, StartMode::Window, 0}),
    [](const ::testing::TestParamInfo<CreationCase> &param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace launcher::testing
