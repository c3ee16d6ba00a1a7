// frame_check.h - holding a frame the dev host wrote against its stored copy.
//
// The stored copies live in devhost/tests/frames/ and are what the frames
// looked like when someone last looked at them. A frame that differs fails
// with the number of pixels changed, their bounding box and the largest
// change of one channel, and a picture of the differences is written next to
// the frame (<name>.diff.png: changed pixels red over a dimmed frame).
//
// When a change of the picture is meant, regenerate the copies with
// scripts/update-frames.sh (it runs these tests with NW_UPDATE_FRAMES=1,
// which copies each frame over its stored copy instead of comparing), look
// at them and commit them with the reason.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace devhost_test {

// The folder of the stored copies of one group of frames ("tour", "road").
std::filesystem::path stored_frames(const char *group);

// True when the tests store frames instead of comparing them.
bool updating_frames();

// Compares the PNG `made` with `stored` pixel by pixel (or, in update mode,
// stores it).
::testing::AssertionResult same_frame(const std::filesystem::path &made, const std::filesystem::path &stored);

} // namespace devhost_test
