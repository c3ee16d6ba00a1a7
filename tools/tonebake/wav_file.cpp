// wav_file.cpp - WAV encoding.
#include "wav_file.h"

namespace tonebake {

namespace {

// Builds a WAV file in memory by appending fields in file order, so the order of the calls is the
// format. Numbers are split into bytes by shifting, which gives little-endian output on any
// machine.
constexpr int channels = 1;
constexpr int bits_per_sample = 16;
constexpr int bytes_per_sample = bits_per_sample / 8;
constexpr uint32_t fmt_chunk_size = 16;
constexpr uint16_t pcm_format = 1;

// The array reference accepts only four-letter literals; the fifth char is the terminator and is
// not written.
void put_tag(std::vector<uint8_t> &out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}
void put16(std::vector<uint8_t> &out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t> &out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}

} // namespace

std::vector<uint8_t> encode_wav(const std::vector<int16_t> &samples, int sample_rate) {
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * bytes_per_sample);
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // Counts what follows this field: "WAVE" and both chunks with their 8-byte headers, 36 +
    // data_bytes, so 46 for five samples.
    put32(out, 4 + (8 + fmt_chunk_size) + (8 + data_bytes));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, fmt_chunk_size);
    put16(out, pcm_format);
    put16(out, channels);
    put32(out, static_cast<uint32_t>(sample_rate));
    put32(out, static_cast<uint32_t>(sample_rate * channels * bytes_per_sample));
    put16(out, channels * bytes_per_sample);
    put16(out, bits_per_sample);
    put_tag(out, "data");
    put32(out, data_bytes);
    // The cast keeps the two's complement bits: -1 is written as FF FF.
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace tonebake
