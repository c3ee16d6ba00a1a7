// qt_key_codes.h - Qt's key codes as the Windows virtual-key codes a game
// window would get for the same key.
#pragma once

namespace framewindow {

// `qt_key` is a Qt::Key value; `keypad` whether Qt flagged the key as one of
// the numeric keypad's. 0 for a key with no virtual-key code here.
int virtual_key_of(int qt_key, bool keypad);

} // namespace framewindow
