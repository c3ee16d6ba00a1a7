// host_calls.h - the library's calls into the host, through its copy of the
// host table.
//
// The copy is taken by CreateInterface (set_host_table). Every call checks its
// slot: a host that left a slot null gets the fallback written beside it
// instead of a jump to address 0. Formatted prints are formatted here and
// handed to the host as "%s", so text from files can never act as a format.
#pragma once

#include "hudkit.h"

namespace hudkit {

void set_host_table(const hudkit_host_table &table);
const hudkit_host_table &host_table();

void con_print(const char *text);
void con_dprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void con_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
float get_cvar_float(const char *name);                // 0 without the slot
void add_command(const char *name, void (*handler)(void));
void server_cmd(const char *text);
void client_cmd(const char *text);
int cmd_argc();                                        // 0 without the slot
const char *cmd_argv(int i);                           // "" without the slot or for null
bool host_keys_active();                               // false without the slot
float get_time();                                      // 0 without the slot
const char *get_game_dir();                            // "" without the slot or for null
const char *get_level_name();                          // "" without the slot or for null
void *load_file(const char *path, int *length_out);    // null without the slot; usage 5
char *parse_token(char *data, char *token_out);        // null and an empty token without the slot
void free_file(void *data);
void get_screen_info(screen_info *info);
void viewport_paint_background(int extents[4]);
hudkit_panel *get_root_panel();                        // null without the slot
void reset_mouse();
void play_sound(const char *name);                     // always volume 1.0

} // namespace hudkit
