// reload_command.cpp - the "hud_reload" console command.
#include "reload_command.h"

#include "host_calls.h"
#include "viewport/viewport.h"

#include "resources/font_list.h"
#include "resources/image_loader.h"
#include "resources/text_lookup.h"

#include <cstring>
#include <strings.h>

namespace hudkit {

namespace {

constexpr const char *reload_command = "hud_reload";

struct ReloadKind {
    const char *word;
    void (*reload)(CHudkit_Viewport &view);
};

const ReloadKind reload_kinds[] = {
    {"themes", [](CHudkit_Viewport &view) { view.ReloadThemes(); }},
    {"texts", [](CHudkit_Viewport &) { packages().ReloadPackages(); }},
    {"fonts", [](CHudkit_Viewport &) { font_list().RebuildFonts(); }},
    {"images", [](CHudkit_Viewport &) { image_loader().ReloadImages(); }},
};

const ReloadKind *find_kind(const char *word) {
    for (const ReloadKind &kind : reload_kinds)
        if (strcasecmp(kind.word, word) == 0)
            return &kind;
    return nullptr;
}

// Every word is checked before anything is reloaded: a mistyped line does
// nothing rather than half of what it asked.
void cmd_hud_reload() {
    CHudkit_Viewport *view = viewport();
    if (!view)
        return;
    const int words = cmd_argc();
    for (int i = 1; i < words; ++i) {
        if (!find_kind(cmd_argv(i))) {
            con_printf("HUDKIT: hud_reload - unknown kind (%s); say themes, texts, fonts or images\n", cmd_argv(i));
            return;
        }
    }
    for (const ReloadKind &kind : reload_kinds) {
        bool asked = words < 2;
        for (int i = 1; i < words && !asked; ++i)
            asked = strcasecmp(kind.word, cmd_argv(i)) == 0;
        if (asked)
            kind.reload(*view);
    }
}

} // namespace

void register_reload_command() { add_command(reload_command, cmd_hud_reload); }

} // namespace hudkit
