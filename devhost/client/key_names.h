// key_names.h - the keys the dev host's client understands by name, with the
// Windows virtual-key code its window would get and the engine's key number
// that bindings use.
#pragma once

#include <optional>
#include <string_view>

namespace devhost {

struct KeyCode {
    int virtual_key; // what keyboard hooks see
    int keynum;      // what bindings and the UI library's key filter see
};

// Names: a single letter or digit, "escape", "enter", "space", "tab",
// "backspace", "grave" (the console key), "kp_0" .. "kp_9", "kp_multiply".
std::optional<KeyCode> find_key(std::string_view name);

// The same keys by the virtual-key code a window reports; nullopt for a key
// the engine has no number for here.
std::optional<KeyCode> find_virtual_key(int virtual_key);

} // namespace devhost
