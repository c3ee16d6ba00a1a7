// sample_frames_tests.cpp - the README's main job, frame by frame: the dev
// host runs the sample with both tours, and every frame it writes must match
// its stored copy (frame_check.h says how to regenerate them when a change of
// the picture is meant).
#include "frame_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SampleFrames, EveryTourFrameMatchesItsStoredCopy) {
    const fs::path shots = fs::path(NW_BINARY_DIR) / "devhost" / "tests" / "sample_frames";
    fs::remove_all(shots);
    fs::create_directories(shots);
    // Run in the shot folder: the console's "wrote" lines show on the frames,
    // and must not carry the build folder's path.
    const std::string command = "cd '" + shots.string() +
                                "' && " NW_BINARY_DIR "/devhost/devhost --quiet --game " NW_SOURCE_DIR
                                "/sample --plugins " NW_PLUGIN_DIR " --frames 200 --shots . "
                                "--exec \"exec hud_tour.cfg\" --exec \"exec menu_tour.cfg\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> made;
    for (const fs::directory_entry &entry : fs::directory_iterator(shots))
        if (entry.path().extension() == ".png")
            made.insert(entry.path().filename().string());
    ASSERT_FALSE(made.empty());
    const fs::path stored = devhost_test::stored_frames("tour");
    for (const std::string &name : made)
        EXPECT_TRUE(devhost_test::same_frame(shots / name, stored / name));
    // A frame the tour no longer writes must not leave a stale copy behind.
    for (const fs::directory_entry &entry : fs::directory_iterator(stored)) {
        if (made.count(entry.path().filename().string()))
            continue;
        if (devhost_test::updating_frames())
            fs::remove(entry.path());
        else
            ADD_FAILURE() << "stored but no longer made: " << entry.path();
    }
}

} // namespace
