/*
 * client_host.c - hudkit driven as the engine's client drives it:
 * CreateInterface once, init per level, frame per rendered frame, set_state
 * when HUD values change, key_event per key.
 *
 * The root panel comes from the engine's widget toolkit, whose C++ objects
 * a C program cannot make; this host offers none, so the library loads its
 * texts and says it has nothing to draw on. A real client hands over the
 * engine's root panel in slot 88 (get_root_panel).
 */
#include "client_host.h"

#include "game_files.h"
#include "hudkit.h"
#include "plugin_loader.h"
#include "text_tokens.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#define FRAME_SECONDS 0.05f
#define CLIENT_FRAMES 10
#define SCREEN_WIDTH 640
#define SCREEN_HEIGHT 480
#define HUD_STATE_HEALTH 0 /* set_state's first kind: the health value */
#define KEY_ESCAPE 27

typedef int32_t (*create_interface_fn)(int32_t version, hudkit_ops *ops, const hudkit_host_table *host);

static const char *level_name = "";
static float client_time;

static void host_con_print(const char *text) {
    fputs(text, stdout);
    fflush(stdout);
}

static void host_con_printf(const char *fmt, ...) {
    va_list arguments;
    va_start(arguments, fmt);
    vprintf(fmt, arguments);
    va_end(arguments);
    fflush(stdout);
}

/* The engine keeps the handler and calls it when its console runs the
 * command; the example only shows the name. */
static void host_add_command(const char *name, void (*handler)(void)) {
    (void)handler;
    printf("client: command %s registered\n", name);
}

static float host_get_time(void) { return client_time; }
static const char *host_get_game_dir(void) { return game_files_folder(); }
static const char *host_get_level_name(void) { return level_name; }

static void *host_load_file(const char *path, int32_t usage, int32_t *length_out) {
    (void)usage;
    return game_files_load(path, length_out);
}

static void host_free_file(void *data) { game_files_free(data); }

static void host_get_screen_info(screen_info *info) {
    if (info->size != (int32_t)sizeof *info)
        return; /* a record of another size is not ours to fill */
    info->width = SCREEN_WIDTH;
    info->height = SCREEN_HEIGHT;
}

static hudkit_panel *host_get_root_panel(void) { return NULL; }

/* Slots left null are ones this host does not offer; the library checks
 * every slot before it calls it. */
static void fill_host_table(hudkit_host_table *table) {
    memset(table, 0, sizeof *table);
    table->size = (intptr_t)sizeof *table;
    table->con_print = host_con_print;
    table->con_dprintf = host_con_printf;
    table->con_printf = host_con_printf;
    table->add_command = host_add_command;
    table->get_time = host_get_time;
    table->get_game_dir = host_get_game_dir;
    table->get_level_name = host_get_level_name;
    table->load_file = host_load_file;
    table->parse_token = next_text_token;
    table->free_file = host_free_file;
    table->get_screen_info = host_get_screen_info;
    table->get_root_panel = host_get_root_panel;
}

static int fail(const char *what, const char *detail) {
    fprintf(stderr, "example-host: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    return 1;
}

static void run_frames(const hudkit_ops *ops) {
    int frame;
    for (frame = 0; frame < CLIENT_FRAMES; ++frame) {
        client_time += FRAME_SECONDS;
        ops->frame(client_time, FRAME_SECONDS, 0);
    }
}

static int drive(create_interface_fn create_interface) {
    static hudkit_host_table table; /* the library keeps a copy */
    hudkit_ops ops;
    int32_t passed;
    fill_host_table(&table);
    memset(&ops, 0, sizeof ops);
    ops.size = (intptr_t)sizeof ops;
    /* Success is 1 and ops.size unchanged: a host table of the wrong size
     * gives 1 with ops.size 0. */
    if (create_interface(HUDKIT_INTERFACE_VERSION, &ops, &table) != 1 || ops.size != (intptr_t)sizeof ops)
        return fail("hudkit refused the tables", NULL);
    ops.init();
    ops.set_state(HUD_STATE_HEALTH, 100);
    run_frames(&ops);
    passed = ops.key_event(1, KEY_ESCAPE, "cancelselect");
    printf("client: %d frames, escape %s\n", CLIENT_FRAMES, passed ? "left to the host" : "taken by the UI");
    return 0;
}

int run_client(const char *library_path, const char *level) {
    create_interface_fn create_interface;
    plugin *library = plugin_open(library_path);
    int status;
    if (!library)
        return fail("cannot load the UI plug-in", plugin_error());
    level_name = level;
    create_interface = (create_interface_fn)plugin_symbol(library, "CreateInterface");
    status = create_interface ? drive(create_interface) : fail("not the UI plug-in (no CreateInterface)", plugin_error());
    /* hudkit keeps its panels until the process ends: it is never unloaded
     * while the client runs, so the example leaves it loaded too. */
    return status;
}
