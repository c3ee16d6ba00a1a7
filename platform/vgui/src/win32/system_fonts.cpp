// system_fonts.cpp - font file lookup on Windows: the installed fonts first,
// then the kit's own bundled Liberation Sans.
//
// Windows has no fontconfig. The installed fonts are listed in the registry
// by face name ("Arial Bold (TrueType)" -> "arialbd.ttf", a name inside the
// Fonts folder or a full path). When the family asked for is not installed
// (Wine has no Arial), the bundled files in fonts/ beside this DLL stand in,
// the same files fontconfig picks for "Arial" on Debian: the frames then come
// out as on Linux.
//
// Paths are in the system's ANSI code page, because FreeType opens fonts
// with the narrow C library calls.
#include "vgui/system_fonts.h"

#include "os/module_path.h"

#include <windows.h>
#include <shlobj.h>

#include <filesystem>

namespace vgui {

namespace {

constexpr const char *installed_fonts_key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr const char *bundled_dir_name = "fonts";
// A registry value or folder path longer than this is no font path.
constexpr DWORD longest_path = MAX_PATH;

bool is_file(const std::string &path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string fonts_folder() {
    char path[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_FONTS, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    return path;
}

// The registry's name of a face: the family, then the style words Windows
// puts in it, then the format.
std::string face_value_name(const char *family, FontWeight weight, FontSlant slant) {
    std::string name = family;
    if (weight == FontWeight::bold)
        name += " Bold";
    if (slant == FontSlant::italic)
        name += " Italic";
    return name + " (TrueType)";
}

std::string registry_text(HKEY root, const std::string &value) {
    char text[longest_path];
    DWORD size = sizeof text;
    DWORD type = 0;
    if (RegGetValueA(root, installed_fonts_key, value.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, &type, text,
                     &size) != ERROR_SUCCESS)
        return {};
    return text;
}

std::string installed_font(const char *family, FontWeight weight, FontSlant slant) {
    const std::string value = face_value_name(family, weight, slant);
    // Fonts installed for one user are listed under the user's key.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        const std::string file = registry_text(root, value);
        if (file.empty())
            continue;
        const std::filesystem::path listed(file);
        const std::string path = listed.is_absolute() ? file : fonts_folder() + "\\" + file;
        if (is_file(path))
            return path;
    }
    return {};
}

std::string bundled_font(FontWeight weight, FontSlant slant) {
    const std::string self = os::module_path_of(reinterpret_cast<const void *>(&bundled_font));
    if (self.empty())
        return {};
    const char *style = weight == FontWeight::bold ? (slant == FontSlant::italic ? "BoldItalic" : "Bold")
                                                   : (slant == FontSlant::italic ? "Italic" : "Regular");
    const std::filesystem::path dir = std::filesystem::path(self).parent_path() / bundled_dir_name;
    const std::string path = (dir / (std::string("LiberationSans-") + style + ".ttf")).string();
    return is_file(path) ? path : std::string();
}

} // namespace

std::string find_font_file(const char *family, FontWeight weight, FontSlant slant) {
    const std::string path = installed_font(family && *family ? family : "Arial", weight, slant);
    return path.empty() ? bundled_font(weight, slant) : path;
}

} // namespace vgui
