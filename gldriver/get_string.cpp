// get_string.cpp - glGetString: the extension string with the two
// texture-palette extensions hidden, copied once and kept.
//
// The engine enables palette textures when it sees either name; the copy is
// blanked in place with hyphens, so the string keeps its length and every
// other name its position.
#include "nightdrv/nightdrv.h"

#include "forward_table.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view hidden_extensions[] = {
    "GL_EXT_paletted_texture",
    "GL_EXT_shared_texture_palette",
};
constexpr char blank = '-';

using GetString = const GLubyte *(NW_APIENTRY *)(GLenum);

// The blanked copy; lives until the shim is unloaded and is never refreshed.
std::string extension_copy;
const GLubyte *extension_cache = nullptr;

// Plain substring search over the whole string, first occurrence only.
void blank_hidden_extensions(std::string &text) {
    for (std::string_view name : hidden_extensions) {
        const std::size_t at = text.find(name);
        if (at != std::string::npos)
            text.replace(at, name.size(), name.size(), blank);
    }
}

const GLubyte *cache_extensions(const GLubyte *system_text) {
    extension_copy = reinterpret_cast<const char *>(system_text);
    blank_hidden_extensions(extension_copy);
    extension_cache = reinterpret_cast<const GLubyte *>(extension_copy.c_str());
    return extension_cache;
}

} // namespace

extern "C" const GLubyte *NW_APIENTRY glGetString(GLenum name) {
    const auto system_get_string = nightdrv::system_entry<GetString>(nightdrv::slot_glGetString);
    if (name != GL_EXTENSIONS)
        return system_get_string(name);
    if (extension_cache)
        return extension_cache;
    // A null answer is passed on and not cached: the next call asks again.
    const GLubyte *system_text = system_get_string(name);
    if (!system_text)
        return nullptr;
    return cache_extensions(system_text);
}
