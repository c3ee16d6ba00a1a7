// theme_fuzzer.cpp - libFuzzer target for the theme file parser. Any text
// must parse or stop with a report, keep every name within its field, and
// count at least the themes it added.
#include "interface/host_calls.h"
#include "resources/theme_file.h"

#include "client/token_parser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = [] {
        hudkit_host_table table{};
        table.size = sizeof table;
        table.parse_token = devhost::parse_token;
        hudkit::set_host_table(table);
        return true;
    }();
    (void)ready;
    std::string text(reinterpret_cast<const char *>(data), size); // zero-terminated, as load_file gives it
    std::vector<hudkit::Theme> themes;
    int count = hudkit::parse_theme_file(text.data(), themes);
    if (count < static_cast<int>(themes.size()))
        std::abort();
    for (size_t i = 0; i < themes.size(); ++i) {
        if (themes[i].index != static_cast<int>(i) + 1 || !std::memchr(themes[i].name, '\0', sizeof themes[i].name))
            std::abort();
    }
    hudkit::parse_theme_color(text.c_str(), hudkit::ThemeColor{1, 2, 3, 4});
    return 0;
}
