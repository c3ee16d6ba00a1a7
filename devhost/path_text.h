// path_text.h - a path as the console and the system calls take it: UTF-8,
// with "/" between the parts.
//
// A std::filesystem path holds wide characters on Windows and joins its
// parts with "\" there; its c_str() is then no char text at all. The
// console prints the same lines on every system (runs are compared byte for
// byte), and the system calls of platform/os take UTF-8 with either slash.
#pragma once

#include <filesystem>
#include <string>

namespace devhost {

inline std::string path_text(const std::filesystem::path &path) {
    std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// The path a UTF-8 text names (a plain std::string would be read in the
// system's ANSI code page on Windows).
inline std::filesystem::path text_path(const std::string &text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace devhost
