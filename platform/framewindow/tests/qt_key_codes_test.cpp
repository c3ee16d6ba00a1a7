// The keys a game reads by their Windows codes: the numeric keypad apart
// from the row of digits, the console key in either shift state.
#include "framewindow/qt_key_codes.h"

#include <Qt>

#include <gtest/gtest.h>

namespace {

// One row of the table: qt_key and keypad go into virtual_key_of, and the result must equal
// virtual_key.
struct KeyCase {
    const char *what;
    int qt_key;
    // Tells apart keys that share a Qt value: Key_7 gives 55 ('7') when false and 103 (96 + 7)
    // when true.
    bool keypad;
    // 0 means the key must have no code, as for F13.
    int virtual_key;
};

TEST(QtKeyCodes, GiveTheGameWindowsVirtualKeys) {
    // Qt names a key by the character it yields, so Shift can change the value: QuoteLeft and
    // AsciiTilde must both give 192.
    const KeyCase cases[] = {
        {"letter", Qt::Key_J, false, 'J'},
        {"digit row", Qt::Key_7, false, '7'},
        {"keypad digit", Qt::Key_7, true, 96 + 7},
        {"keypad 0", Qt::Key_0, true, 96},
        {"keypad 9", Qt::Key_9, true, 105},
        {"keypad multiply", Qt::Key_Asterisk, true, 106},
        {"shifted 8 is no key of its own", Qt::Key_Asterisk, false, 0},
        {"keypad minus", Qt::Key_Minus, true, 109},
        {"escape", Qt::Key_Escape, false, 27},
        {"return", Qt::Key_Return, false, 13},
        {"keypad enter", Qt::Key_Enter, true, 13},
        {"backspace", Qt::Key_Backspace, false, 8},
        {"console key", Qt::Key_QuoteLeft, false, 192},
        {"console key shifted", Qt::Key_AsciiTilde, false, 192},
        {"tab", Qt::Key_Tab, false, 9},
        {"F1", Qt::Key_F1, false, 112},
        {"F12", Qt::Key_F12, false, 123},
        {"F13 has none", Qt::Key_F13, false, 0},
        {"left arrow", Qt::Key_Left, false, 37},
        {"keypad 9 without num lock is page up", Qt::Key_PageUp, true, 33},
        {"unknown", Qt::Key_Launch0, false, 0},
    };
    // EXPECT_EQ does not stop the loop, so one run reports each mismatching row by its text.
    for (const KeyCase &c : cases)
        EXPECT_EQ(framewindow::virtual_key_of(c.qt_key, c.keypad), c.virtual_key) << c.what;
}

} // namespace
