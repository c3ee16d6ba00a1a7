// client_host_slots.cpp - the 21 host functions of the UI library's table,
// served by the current ClientHost.
//
// Every slot checks what the library hands over: a null text or handler is
// ignored, a screen record of the wrong size is refused.
#include "client/client_host.h"
#include "client/token_parser.h"
#include "client/ui_command_help.h"

#include "vgui/app.h"
#include "vgui/font.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace devhost {

namespace {

ClientHost &host() { return *ClientHost::current(); }

void con_print(const char *text) {
    if (text)
        host().console().print(text);
}

void con_printf(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    host().console().vprintf(fmt, args);
    va_end(args);
}

float get_cvar_float(const char *name) { return name ? host().console().cvar_float(name) : 0.0f; }

void add_command(const char *name, void (*handler)(void)) {
    if (!name || !*name || !handler)
        return;
    host().console().add_command(name, [handler](const std::vector<std::string> &) { handler(); },
                                 ui_command_help(name));
}

// The dev host runs client and server in one process, both behind one
// console, so commands for either side are queued there alike.
// What the library sends runs right after the console line (or the key,
// click or frame) that made it send, in the order sent, ahead of lines that
// were queued before (the rest of a config file). The library's lines are
// the modification's: its data and the levels choose what they say.
void queue_command(const char *text) {
    if (text)
        host().console().insert_next(text, LineOrigin::modification);
}

int32_t cmd_argc() { return host().console().argc(); }

const char *cmd_argv(int32_t i) { return host().console().argv(i); }

int32_t host_keys_active() { return host().host_keys_active() ? 1 : 0; }

float get_time() { return host().time(); }

const char *get_game_dir() { return host().game_dir().c_str(); }

const char *get_level_name() { return host().options().level.c_str(); }

void *load_file(const char *path, int32_t usage, int32_t *length_out) {
    return path ? host().game().load_file(path, length_out) : nullptr;
}

char *next_token(char *data, char *token_out) { return devhost::parse_token(data, token_out); }

void free_file(void *data) { GameFolder::free_file(data); }

void get_screen_info(screen_info *info) {
    if (!info || info->size != static_cast<int32_t>(sizeof(screen_info))) {
        host().console().printf("devhost: get_screen_info: record size %d refused, %zu expected\n",
                                info ? info->size : 0, sizeof(screen_info));
        return;
    }
    info->width = host().options().width;
    info->height = host().options().height;
    info->info_flags = 0;
    vgui::Font *font = vgui::App::getInstance()->getScheme()->getFont();
    info->char_height = font->getTall();
    for (int c = 0; c < 256; ++c)
        info->char_widths[c] = static_cast<int16_t>(font->getGlyph(static_cast<unsigned char>(c)).advance);
}

void viewport_paint_background(int32_t extents[4]) {
    if (extents)
        host().paint_game_view(extents);
}

hudkit_panel *get_root_panel() { return &host().root(); }

void reset_mouse() { host().reset_mouse(); }

// The engine plays sounds from the game folder; here they are logged, and a
// name the folder does not hold (or refuses) is warned about.
void play_sound(const char *name, float volume) {
    const char *shown = name ? name : "(null)";
    host().console().printf("[sound] %s (volume %.2f)\n", shown, volume);
    if (!name || !host().game().has(name))
        host().console().printf("devhost: warning: sound \"%s\" is missing from the game folder\n", shown);
}

} // namespace

void fill_client_table(hudkit_host_table &table) {
    table = hudkit_host_table{};
    table.size = sizeof(hudkit_host_table);
    table.con_print = con_print;
    table.con_dprintf = con_printf;
    table.get_cvar_float = get_cvar_float;
    table.add_command = add_command;
    table.server_cmd = queue_command;
    table.client_cmd = queue_command;
    table.cmd_argc = cmd_argc;
    table.cmd_argv = cmd_argv;
    table.con_printf = con_printf;
    table.host_keys_active = host_keys_active;
    table.get_time = get_time;
    table.get_game_dir = get_game_dir;
    table.get_level_name = get_level_name;
    table.load_file = load_file;
    table.parse_token = next_token;
    table.free_file = free_file;
    table.get_screen_info = get_screen_info;
    table.viewport_paint_background = viewport_paint_background;
    table.get_root_panel = get_root_panel;
    table.reset_mouse = reset_mouse;
    table.play_sound = play_sound;
}

} // namespace devhost
