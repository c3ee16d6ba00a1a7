// tonebake: every name the UI library plays is made, and the WAV header
// describes the samples that follow it.
#include "ui_sounds.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the set of sound names and the byte layout of an encoded WAV. The two helpers rebuild
// little-endian numbers from single bytes, so the header checks do not depend on the byte order of
// the machine; the caller must keep the offset within the vector.
uint32_t u32(const std::vector<uint8_t> &b, size_t at) {
    // The top byte is made unsigned before the shift, since as an int a value of 0x80 or more
    // would reach the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t> &b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(Tonebake, MakesEverySoundTheLibraryPlays) {
    std::set<std::string> names;
    for (const tonebake::UiSound &sound : tonebake::ui_sounds()) {
        names.insert(sound.name);
        // Even the shortest sound, 0.03 s at 22050 Hz, has about 661 samples.
        EXPECT_GT(sound.samples.size(), 100u) << sound.name;
    }
    std::set<std::string> expected = {"kp_success.wav", "kp_fail.wav", "db_click.wav"};
    for (int i = 0; i < 12; ++i)
        expected.insert("tone" + std::to_string(i) + ".wav");
    EXPECT_EQ(names, expected);
}

TEST(Tonebake, WavHeaderDescribesTheSamples) {
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32767};
    const std::vector<uint8_t> wav = tonebake::encode_wav(samples, 22050);
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own tag and size field: 54 - 8 = 46.
    EXPECT_EQ(u32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(wav, 16), 16u);
    EXPECT_EQ(u16(wav, 20), 1);     // PCM
    EXPECT_EQ(u16(wav, 22), 1);     // mono
    EXPECT_EQ(u32(wav, 24), 22050u);
    EXPECT_EQ(u32(wav, 28), 44100u); // bytes per second
    EXPECT_EQ(u16(wav, 32), 2);
    EXPECT_EQ(u16(wav, 34), 16);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(u32(wav, 40), 10u);
    EXPECT_EQ(u16(wav, 44 + 2 * 2), 0xFFFF); // -1, little-endian
}

} // namespace
