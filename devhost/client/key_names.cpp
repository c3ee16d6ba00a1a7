// key_names.cpp - the key name table.
#include "key_names.h"

#include <cctype>
#include <string>

namespace devhost {

namespace {

// Turns a key name or a virtual-key code into the same pair of numbers. Letters, digits and keypad
// digits are worked out by rule, the rest stand in the table. The lookup by code spells the name
// and goes back through the lookup by name, so the rule lives in one place.
struct NamedKey {
    std::string_view name;
    KeyCode code;
};

// Engine key numbers above the ASCII range, as the engine numbers them.
constexpr int engine_backspace = 127;
constexpr int engine_keypad_base = 160;
constexpr int vk_numpad0 = 96;
constexpr int vk_oem_grave = 192;

constexpr NamedKey named[] = {
    {"escape", {27, 27}},
    {"enter", {13, 13}},
    {"space", {32, 32}},
    {"tab", {9, 9}},
    {"backspace", {8, engine_backspace}},
    {"grave", {vk_oem_grave, '`'}},
    {"kp_multiply", {106, engine_keypad_base + 10}},
};

} // namespace

std::optional<KeyCode> find_key(std::string_view name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        char c = name[0];
        // "a" and "A" both give {65, 97}; a digit has no case, so "7" gives {55, 55}.
        return KeyCode{std::toupper(static_cast<unsigned char>(c)), std::tolower(static_cast<unsigned char>(c))};
    }
    if (name.size() == 4 && name.substr(0, 3) == "kp_" && std::isdigit(static_cast<unsigned char>(name[3]))) {
        int digit = name[3] - '0';
        return KeyCode{vk_numpad0 + digit, engine_keypad_base + digit};
    }
    for (const NamedKey &key : named)
        if (key.name == name)
            return key.code;
    return std::nullopt;
}

std::optional<KeyCode> find_virtual_key(int virtual_key) {
    // Capitals only: 97 is 'a' in ASCII but keypad 1 as a virtual key, which the next test turns
    // into "kp_1".
    if ((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9'))
        return find_key(std::string(1, static_cast<char>(virtual_key)));
    if (virtual_key >= vk_numpad0 && virtual_key < vk_numpad0 + 10)
        return find_key(std::string("kp_") + static_cast<char>('0' + virtual_key - vk_numpad0));
    for (const NamedKey &key : named)
        if (key.code.virtual_key == virtual_key)
            return key.code;
    return std::nullopt;
}

} // namespace devhost
