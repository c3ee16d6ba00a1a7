// get_string.cpp - glGetString: the extension string with the two
// texture-palette extensions hidden, copied once and kept.
//
// The engine enables palette textures when it sees either name; the copy is
// blanked in place with hyphens, so the string keeps its length and every
// other name its position.
#include "get_string.h"

#include "forward_table.h"
#include "nightdrv/nightdrv.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view hidden_extensions[] = {
    "GL_EXT_paletted_texture",
    "GL_EXT_shared_texture_palette",
};
constexpr char blank = '-';

using GetString = const GLubyte *(NW_APIENTRY *)(GLenum);

// The blanked copy, from the C heap: nothing on this path may throw into
// the engine. Lives until the shim is unloaded and is never refreshed.
char *extension_cache = nullptr;

// Plain substring search over the whole string, first occurrence only.
void blank_hidden_extensions(char *text, std::size_t length) {
    const std::string_view whole(text, length);
    for (std::string_view name : hidden_extensions) {
        const std::size_t at = whole.find(name);
        if (at != std::string_view::npos)
            std::memset(text + at, blank, name.size());
    }
}

// Null when the copy cannot be made; the cache then stays empty, so the next
// call asks the system again.
const GLubyte *cache_extensions(const GLubyte *system_text) {
    const char *text = reinterpret_cast<const char *>(system_text);
    const std::size_t length = std::strlen(text);
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, length + 1);
    blank_hidden_extensions(copy, length);
    extension_cache = copy;
    return reinterpret_cast<const GLubyte *>(extension_cache);
}

} // namespace

void nightdrv::ReleaseExtensionCache() {
    std::free(extension_cache);
    extension_cache = nullptr;
}

extern "C" const GLubyte *NW_APIENTRY glGetString(GLenum name) {
    const auto system_get_string = nightdrv::system_entry<GetString>(nightdrv::slot_glGetString);
    if (name != GL_EXTENSIONS)
        return system_get_string(name);
    if (extension_cache)
        return reinterpret_cast<const GLubyte *>(extension_cache);
    // A null answer is passed on and not cached: the next call asks again.
    const GLubyte *system_text = system_get_string(name);
    if (!system_text)
        return nullptr;
    return cache_extensions(system_text);
}
