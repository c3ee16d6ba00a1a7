/*
 * server_host.c - mapscript driven as the engine's game server drives it:
 * VM_GiveFuncPtrs, VM_LoadScript, VM_CallFunction, VM_Think per frame and
 * VM_GetFlag, all from this one thread.
 */
#include "server_host.h"

#include "corekit.h"
#include "game_files.h"
#include "mapscript.h"
#include "plugin_loader.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

/* The plug-in's string handles are offsets into one pool that never moves:
 * the library reads globals.string_base + handle on every use. */
#define STRING_POOL_SIZE 16384
#define FRAME_SECONDS 0.1f
#define PROFILE_SLOT 0 /* corekit's profiler slot for the server frames */

typedef int32_t (*give_func_ptrs_fn)(const ms_host_table *table, ms_globals *globals);
typedef int32_t (*name_fn)(const char *name);
typedef int32_t (*think_fn)(void);

typedef struct server_exports {
    give_func_ptrs_fn give_func_ptrs;
    name_fn load_script;
    name_fn call_function;
    think_fn think;
    name_fn get_flag;
} server_exports;

static char *string_pool;
static int32_t string_pool_used;
static ms_globals globals;

static void host_con_printf(const char *fmt, ...) {
    va_list arguments;
    va_start(arguments, fmt);
    vprintf(fmt, arguments);
    va_end(arguments);
    fflush(stdout);
}

/* A real server runs the line on its console; the example shows it. */
static void host_server_command(const char *line) { printf("server command: %s", line); }

static void *host_load_file(const char *path, int32_t *length) { return game_files_load(path, length); }

static void host_free_file(void *buffer) { game_files_free(buffer); }

/* Handle 0 is the empty text; a null text and a full pool give it too. */
static ms_string_handle host_alloc_string(const char *text) {
    size_t length;
    int32_t handle = string_pool_used;
    if (!text)
        return 0;
    length = strlen(text) + 1;
    if (length > (size_t)(STRING_POOL_SIZE - string_pool_used))
        return 0;
    memcpy(string_pool + handle, text, length);
    string_pool_used += (int32_t)length;
    return handle;
}

/* Slots left null are ones this host does not offer (entities, traces):
 * the library checks a slot before it calls it and reports the missing one. */
static void fill_host_table(ms_host_table *table) {
    memset(table, 0, sizeof *table);
    table->table_size = (intptr_t)sizeof *table;
    table->con_printf = host_con_printf;
    table->load_file = host_load_file;
    table->free_file = host_free_file;
    table->server_command = host_server_command;
    table->alloc_string = host_alloc_string;
}

static int find_exports(plugin *library, server_exports *exports) {
    exports->give_func_ptrs = (give_func_ptrs_fn)plugin_symbol(library, "VM_GiveFuncPtrs");
    exports->load_script = (name_fn)plugin_symbol(library, "VM_LoadScript");
    exports->call_function = (name_fn)plugin_symbol(library, "VM_CallFunction");
    exports->think = (think_fn)plugin_symbol(library, "VM_Think");
    exports->get_flag = (name_fn)plugin_symbol(library, "VM_GetFlag");
    return exports->give_func_ptrs && exports->load_script && exports->call_function && exports->think &&
           exports->get_flag;
}

static int fail(const char *what, const char *detail) {
    fprintf(stderr, "example-host: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    return 1;
}

static void run_frames(const server_exports *exports, int frames) {
    int frame;
    for (frame = 0; frame < frames; ++frame) {
        globals.time += FRAME_SECONDS;
        globals.frame_time = FRAME_SECONDS;
        Prof_Begin(PROFILE_SLOT);
        exports->think();
        Prof_End(PROFILE_SLOT);
    }
}

static int drive(const server_exports *exports, const char *script, int frames) {
    static ms_host_table table; /* the library keeps a copy; static only to keep it off the stack */
    fill_host_table(&table);
    globals.string_base = string_pool;
    globals.mapname = host_alloc_string("example");
    if (!exports->give_func_ptrs(&table, &globals))
        return fail("mapscript refused the host table", NULL);
    if (!exports->load_script(script))
        return fail("the level script did not load", script);
    exports->call_function("Greet");
    run_frames(exports, frames);
    printf("server: %d frames, flag ticks = %d\n", frames, (int)exports->get_flag("ticks"));
    return 0;
}

int run_server(const char *library_path, const char *script, int frames) {
    server_exports exports;
    int status;
    plugin *library = plugin_open(library_path);
    if (!library)
        return fail("cannot load the scripting plug-in", plugin_error());
    if (!find_exports(library, &exports)) {
        status = fail("not the scripting plug-in (a VM_ export is missing)", plugin_error());
    } else {
        string_pool = (char *)Mem_Alloc(STRING_POOL_SIZE);
        string_pool_used = 1; /* handle 0: the empty text */
        status = string_pool ? drive(&exports, script, frames) : fail("out of memory", NULL);
    }
    /* The library closes its Lua state when it is unloaded; the pool must
     * outlive it. */
    plugin_close(library);
    Mem_Free(string_pool);
    string_pool = NULL;
    return status;
}
