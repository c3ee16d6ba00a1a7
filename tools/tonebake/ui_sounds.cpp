// ui_sounds.cpp - the sound recipes: sums of sines under a short envelope.
#include "ui_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonebake {

namespace {

constexpr double peak = 0.45 * 32767; // headroom for two summed sines
constexpr double edge_seconds = 0.005; // fade in and out: no clicks at the ends

// The telephone keypad's row and column frequencies, in Hz.
constexpr double rows[4] = {697, 770, 852, 941};
constexpr double columns[3] = {1209, 1336, 1477};

struct Partial {
    double hz;
    double start, length; // seconds
};

// The partials summed, each with its own fade-in/fade-out envelope, and an
// optional exponential decay (per second) over the whole sound.
std::vector<int16_t> render(const std::vector<Partial> &partials, double seconds, double decay = 0.0) {
    const int count = static_cast<int>(seconds * sample_rate);
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        double v = 0.0;
        for (const Partial &p : partials) {
            const double local = t - p.start;
            if (local < 0.0 || local >= p.length)
                continue;
            const double envelope = std::min({1.0, local / edge_seconds, (p.length - local) / edge_seconds});
            v += envelope * std::sin(2.0 * std::numbers::pi * p.hz * local);
        }
        v *= std::exp(-decay * t);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(std::clamp(v * peak, -32767.0, 32767.0)));
    }
    return out;
}

std::vector<int16_t> key_tone(int row, int column) {
    constexpr double length = 0.15;
    return render({{rows[row], 0.0, length}, {columns[column], 0.0, length}}, length);
}

} // namespace

std::vector<UiSound> ui_sounds() {
    // tone0 '*', tone1 '0', tone2 '#', then '1' .. '9' row by row.
    const int keys[12][2] = {{3, 0}, {3, 1}, {3, 2}, {0, 0}, {0, 1}, {0, 2},
                             {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    std::vector<UiSound> sounds;
    for (int i = 0; i < 12; ++i)
        sounds.push_back({"tone" + std::to_string(i) + ".wav", key_tone(keys[i][0], keys[i][1])});
    sounds.push_back({"kp_success.wav", render({{880, 0.0, 0.12}, {1320, 0.12, 0.25}}, 0.37)});
    // Odd harmonics of a low note: a hoarse buzz.
    sounds.push_back({"kp_fail.wav", render({{150, 0.0, 0.4}, {450, 0.0, 0.4}, {750, 0.0, 0.4}}, 0.4)});
    sounds.push_back({"db_click.wav", render({{2200, 0.0, 0.03}, {3300, 0.0, 0.03}}, 0.03, 120.0)});
    return sounds;
}

} // namespace tonebake
