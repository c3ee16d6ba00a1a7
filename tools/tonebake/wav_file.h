// wav_file.h - a RIFF WAVE file of 16-bit mono PCM samples.
#pragma once

#include <cstdint>
#include <vector>

namespace tonebake {

// The whole file: the 44-byte header (RIFF, "fmt " chunk of 16 bytes, PCM
// format 1, one channel, 16 bits) and the "data" chunk, little-endian.
std::vector<uint8_t> encode_wav(const std::vector<int16_t> &samples, int sample_rate);

} // namespace tonebake
