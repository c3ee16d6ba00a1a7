// qt_key_codes.cpp - the key table. Letters and digits share their codes
// with ASCII on both sides; the rest is listed.
#include "framewindow/qt_key_codes.h"

#include <Qt>

namespace framewindow {

namespace {

// Windows virtual-key codes.
constexpr int vk_numpad0 = 96;
constexpr int vk_multiply = 106;
constexpr int vk_add = 107;
constexpr int vk_subtract = 109;
constexpr int vk_decimal = 110;
constexpr int vk_divide = 111;
constexpr int vk_f1 = 112;
constexpr int vk_oem_3 = 192; // the key left of 1 on a US keyboard: the console key

struct KeyPair {
    int qt;
    int vk;
};

// Keys whose code does not depend on the keypad flag.
constexpr KeyPair listed[] = {
    {Qt::Key_Escape, 27},     {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},     {Qt::Key_Space, 32},
    {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},   {Qt::Key_Backspace, 8},  {Qt::Key_QuoteLeft, vk_oem_3},
    {Qt::Key_AsciiTilde, vk_oem_3},                   {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},        {Qt::Key_Pause, 19},    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},        {Qt::Key_Home, 36},     {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},      {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},
};

// The keypad's own keys once Qt has flagged them.
constexpr KeyPair keypad_only[] = {
    {Qt::Key_Asterisk, vk_multiply}, {Qt::Key_Plus, vk_add},     {Qt::Key_Minus, vk_subtract},
    {Qt::Key_Period, vk_decimal},    {Qt::Key_Comma, vk_decimal}, {Qt::Key_Slash, vk_divide},
};

constexpr int function_keys = 12;

} // namespace

int virtual_key_of(int qt_key, bool keypad) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return keypad ? vk_numpad0 + (qt_key - Qt::Key_0) : qt_key;
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return qt_key; // 'A' to 'Z' on both sides
    if (qt_key >= Qt::Key_F1 && qt_key < Qt::Key_F1 + function_keys)
        return vk_f1 + (qt_key - Qt::Key_F1);
    if (keypad)
        for (const KeyPair &pair : keypad_only)
            if (pair.qt == qt_key)
                return pair.vk;
    for (const KeyPair &pair : listed)
        if (pair.qt == qt_key)
            return pair.vk;
    return 0;
}

} // namespace framewindow
