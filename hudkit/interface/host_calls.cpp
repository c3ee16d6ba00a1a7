// host_calls.cpp - null-checked calls through the copied host table.
#include "host_calls.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace hudkit {

namespace {

// Forwards library calls to the host through this one copy of its function table. It starts
// zeroed, so a call made before set_host_table finds an empty slot and becomes a no-op or returns
// a neutral value. Printing first builds the complete text locally, then passes it on as an
// argument.
hudkit_host_table table{};

// Formats in two passes: the first only measures, the second writes into a buffer of that size.
std::string format(const char *fmt, va_list args) {
    va_list copy;
    // vsnprintf consumes its argument list, so measuring uses a copy and leaves args intact for
    // the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A formatting error and an empty result both come back as an empty string.
    if (n <= 0)
        return {};
    // The extra byte holds the terminator: "abc" measures 3, needs 4, and is trimmed back to 3.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

const char *or_empty(const char *text) { return text ? text : ""; }

} // namespace

// Copies the whole struct, so the caller's table may go away afterwards. Its size is not checked
// here; create_interface does that first.
void set_host_table(const hudkit_host_table &copy) { table = copy; }

const hudkit_host_table &host_table() { return table; }

void con_print(const char *text) {
    if (table.con_print && text)
        table.con_print(text);
}

void con_dprintf(const char *fmt, ...) {
    if (!table.con_dprintf)
        return;
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    table.con_dprintf("%s", text.c_str());
}

void con_printf(const char *fmt, ...) {
    if (!table.con_printf)
        return;
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    table.con_printf("%s", text.c_str());
}

float get_cvar_float(const char *name) { return table.get_cvar_float ? table.get_cvar_float(name) : 0.0f; }

void add_command(const char *name, void (*handler)(void)) {
    if (table.add_command)
        table.add_command(name, handler);
}

void server_cmd(const char *text) {
    if (table.server_cmd)
        table.server_cmd(text);
}

void client_cmd(const char *text) {
    if (table.client_cmd)
        table.client_cmd(text);
}

int cmd_argc() { return table.cmd_argc ? table.cmd_argc() : 0; }

const char *cmd_argv(int i) { return table.cmd_argv ? or_empty(table.cmd_argv(i)) : ""; }

bool host_keys_active() { return table.host_keys_active && table.host_keys_active() != 0; }

float get_time() { return table.get_time ? table.get_time() : 0.0f; }

const char *get_game_dir() { return table.get_game_dir ? or_empty(table.get_game_dir()) : ""; }

const char *get_level_name() { return table.get_level_name ? or_empty(table.get_level_name()) : ""; }

void *load_file(const char *path, int *length_out) {
    // Without the slot, length_out is not written, so callers must test the returned pointer
    // before using the length.
    return table.load_file ? table.load_file(path, HUDKIT_FILE_USAGE, length_out) : nullptr;
}

char *parse_token(char *data, char *token_out) {
    if (table.parse_token)
        return table.parse_token(data, token_out);
    // Clears the token so that a caller reading it after a null return does not see stale text.
    if (token_out)
        token_out[0] = '\0';
    return nullptr;
}

void free_file(void *data) {
    // Skipping null lets a caller pass on the result of a failed load_file.
    if (table.free_file && data)
        table.free_file(data);
}

void get_screen_info(screen_info *info) {
    // Without the slot the record keeps whatever the caller put in it.
    if (table.get_screen_info)
        table.get_screen_info(info);
}

void viewport_paint_background(int extents[4]) {
    if (table.viewport_paint_background)
        table.viewport_paint_background(extents);
}

hudkit_panel *get_root_panel() { return table.get_root_panel ? table.get_root_panel() : nullptr; }

void reset_mouse() {
    if (table.reset_mouse)
        table.reset_mouse();
}

void play_sound(const char *name) {
    if (table.play_sound)
        table.play_sound(name, 1.0f);
}

} // namespace hudkit
