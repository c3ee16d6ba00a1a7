// console_overlay.h - the console as the engine shows it when the console key
// opens it: the upper half of the screen with the latest lines and the line
// being typed; and the console's last lines for the notify area.
//
// Call order: type() for each typed character and edit_key() for each key
// press while the console is open; take_line() after edit_key() said the
// line was entered; draw() while painting a frame with the console open.
//
// Pitfalls: the console key's own characters ('`', '~') arrive right after
// the key that opened the console and are never typed; only printable ASCII
// is kept, as the console's lines are single-byte text.
#pragma once

#include "vgui/font.h"
#include "vgui/software_renderer.h"

#include <string>
#include <vector>

namespace devhost {

// The last `count` non-empty lines of `log`, oldest first.
std::vector<std::string> last_console_lines(const std::string &log, int count);

class ConsoleOverlay {
public:
    // The engine's console line is this long at most; more is not typed.
    static constexpr size_t max_line = 255;

    enum class EditKey { none, entered, erased, close };

    void type(uint32_t code_point);
    // What an edit key does: enter (13) ends the line, backspace erases,
    // escape (27) asks to close; any other key does nothing.
    EditKey edit_key(int virtual_key);
    // The entered line, taken once; the edit line is empty after it.
    std::string take_line();
    const std::string &line() const { return line_; }

    void draw(vgui::SoftwareRenderer &renderer, const vgui::Font &font, const std::string &log, int width,
              int height) const;

private:
    std::string line_;
    std::string entered_;
};

} // namespace devhost
