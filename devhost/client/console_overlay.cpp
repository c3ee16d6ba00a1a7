// console_overlay.cpp - typing into the console and drawing it.
#include "client/console_overlay.h"

#include <algorithm>
#include <utility>

namespace devhost {

namespace {

constexpr uint32_t first_printable = 32;
constexpr uint32_t last_printable = 126;
constexpr int vk_backspace = 8;
constexpr int vk_return = 13;
constexpr int vk_escape = 27;
constexpr int margin = 4;
// Dark and nearly opaque (toolkit alpha counts transparency), so the lines
// read over any frame; the rule below it marks the console's edge.
const vgui::Color background(16, 16, 24, 40);
const vgui::Color rule(200, 160, 60, 0);
const vgui::Color text_colour(220, 220, 220, 0);
const vgui::Color typed_colour(255, 230, 150, 0);

} // namespace

// Scans backwards from the end and stops once count lines are held. For "a\n\nb\n" it skips the
// empty piece after the last newline, takes "b", skips the blank line, then puts "a" in front.
std::vector<std::string> last_console_lines(const std::string &log, int count) {
    std::vector<std::string> lines;
    size_t end = log.size();
    while (end > 0 && static_cast<int>(lines.size()) < count) {
        size_t start = log.rfind('\n', end - 1);
        size_t from = start == std::string::npos ? 0 : start + 1;
        if (end > from)
            lines.insert(lines.begin(), log.substr(from, end - from));
        if (start == std::string::npos)
            break;
        // The newline becomes the next exclusive end, so it stays out of every line; a leading
        // newline sets end to 0 and ends the loop.
        end = start;
    }
    return lines;
}

void ConsoleOverlay::type(uint32_t code_point) {
    if (code_point < first_printable || code_point > last_printable || code_point == '`' || code_point == '~')
        return;
    // The range check above makes the narrowing cast lossless.
    if (line_.size() < max_line)
        line_.push_back(static_cast<char>(code_point));
}

ConsoleOverlay::EditKey ConsoleOverlay::edit_key(int virtual_key) {
    switch (virtual_key) {
    case vk_return:
        entered_ = std::move(line_);
        // A moved-from string has an unspecified value, so it is cleared explicitly.
        line_.clear();
        return EditKey::entered;
    case vk_backspace:
        if (!line_.empty())
            line_.pop_back();
        return EditKey::erased;
    case vk_escape: return EditKey::close;
    default: return EditKey::none;
    }
}

// The exchange empties entered_, so a second call returns an empty string.
std::string ConsoleOverlay::take_line() { return std::exchange(entered_, std::string()); }

void ConsoleOverlay::draw(vgui::SoftwareRenderer &renderer, const vgui::Font &font, const std::string &log, int width,
                          int height) const {
    // At least 1, because room is divided by it below.
    const int tall = std::max(1, font.getTall());
    const int bottom = height / 2;
    renderer.beginPanel(nullptr, 0, 0, {0, 0, width, bottom + 2});
    renderer.fillRect({0, 0, width, bottom}, background);
    renderer.fillRect({0, bottom, width, bottom + 2}, rule);
    int y = bottom - margin - tall;
    renderer.drawText(font, margin, y, "] " + line_ + "_", typed_colour);
    // Whole lines that fit above the typed one: with height 480 and tall 12, y is 224 and room is
    // 18, the topmost line landing at y 8.
    const int room = std::max(0, (y - margin) / tall);
    std::vector<std::string> lines = last_console_lines(log, room);
    // Newest first, climbing from the typed line.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        y -= tall;
        renderer.drawText(font, margin, y, *it, text_colour);
    }
}

} // namespace devhost
