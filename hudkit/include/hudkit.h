/*
 * hudkit.h - public interface of the in-game UI plug-in.
 *
 * The client host loads the library and calls, from its main thread:
 *   1. CreateInterface(HUDKIT_INTERFACE_VERSION, &ops, &host) once, with
 *      ops.size = sizeof(hudkit_ops) and host.size = sizeof(hudkit_host_table).
 *      Success is a return of 1 *and* ops.size still sizeof(hudkit_ops): a
 *      host table of the wrong size returns 1 with ops.size set to 0;
 *   2. ops.install_key_hook(module), then ops.init() before the first frame,
 *      and ops.init() again whenever a new level's texts should load;
 *   3. per rendered frame ops.frame(time, frame_time, paused); ops.set_state
 *      when HUD values change; ops.key_event for every key event before acting
 *      on it (1: the host handles the key, 0: swallowed);
 *   4. ops.remove_key_hook() at shutdown.
 * The library copies the host table and calls back only through the copy,
 * and only the slots named below; the other words are the host's business.
 *
 * Every record here crosses the boundary and is declared once, for the
 * library and the host alike. Table slots are pointer-sized (slot 0 holds the
 * size), so "word n" is slot n on 32 and 64 bits; on 32 bits the sizes are
 * 40, 368 and 532 bytes.
 */
#ifndef HUDKIT_H
#define HUDKIT_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define HUDKIT_API __declspec(dllexport)
#else
#define HUDKIT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
namespace vgui {
class Panel;
}
typedef vgui::Panel hudkit_panel;
extern "C" {
#else
typedef struct hudkit_panel hudkit_panel; /* the toolkit's vgui::Panel */
#endif

#define HUDKIT_INTERFACE_VERSION 1
#define HUDKIT_TOKEN_SIZE 1024 /* parse_token's output buffer */
#define HUDKIT_FILE_USAGE 5    /* the usage the library passes to load_file */

/* Screen description, filled by the host's get_screen_info. */
typedef struct screen_info {
    int32_t size;            /* 0: preset by the library to sizeof(screen_info) */
    int32_t width;           /* 4: screen width in pixels */
    int32_t height;          /* 8: screen height in pixels */
    int32_t info_flags;      /* 12: not read */
    int32_t char_height;     /* 16: not read */
    int16_t char_widths[256]; /* 20: not read */
} screen_info;

/* The nine operations the library fills in. */
typedef struct hudkit_ops {
    intptr_t size;                                              /* 0: set by the caller */
    void *(*install_key_hook)(void *module);                    /* 1: HHOOK (HINSTANCE) */
    void (*init)(void);                                         /* 2 */
    int32_t (*remove_key_hook)(void);                           /* 3: BOOL */
    void (*set_cursor_mode)(int32_t on);                        /* 4 */
    bool (*get_cursor_mode)(void);                              /* 5 */
    void (*frame)(float time, float frame_time, int32_t paused); /* 6 */
    void (*set_state)(int32_t state, int32_t value);            /* 7 */
    int32_t (*key_event)(int32_t down, int32_t keynum, const char *binding); /* 8 */
    bool (*is_save_notice_active)(void);                        /* 9 */
} hudkit_ops;

/* The host's operations: 92 slots, of which the library calls 21. */
typedef struct hudkit_host_table {
    intptr_t size;                                                      /* 0 */
    void (*con_print)(const char *text);                                /* 1: no newline added */
    void (*con_dprintf)(const char *fmt, ...);                          /* 2 */
    void *unused_3;                                                     /* 3 */
    float (*get_cvar_float)(const char *name);                          /* 4 */
    void *unused_5[3];                                                  /* 5-7 */
    void (*add_command)(const char *name, void (*handler)(void));       /* 8 */
    void (*server_cmd)(const char *text);                               /* 9 */
    void (*client_cmd)(const char *text);                               /* 10 */
    int32_t (*cmd_argc)(void);                                          /* 11 */
    const char *(*cmd_argv)(int32_t i);                                 /* 12 */
    void *unused_13[6];                                                 /* 13-18 */
    void (*con_printf)(const char *fmt, ...);                           /* 19 */
    void *unused_20;                                                    /* 20 */
    int32_t (*host_keys_active)(void);                                  /* 21 */
    void *unused_22[8];                                                 /* 22-29 */
    float (*get_time)(void);                                            /* 30 */
    void *unused_31[6];                                                 /* 31-36 */
    const char *(*get_game_dir)(void);                                  /* 37 */
    const char *(*get_level_name)(void);                                /* 38 */
    void *unused_39[2];                                                 /* 39-40 */
    void *(*load_file)(const char *path, int32_t usage, int32_t *length_out); /* 41: text zero-terminated */
    char *(*parse_token)(char *data, char *token_out);                  /* 42: token buffer HUDKIT_TOKEN_SIZE */
    void (*free_file)(void *data);                                      /* 43 */
    void *unused_44[41];                                                /* 44-84 */
    void (*get_screen_info)(screen_info *info);                         /* 85 */
    void *unused_86;                                                    /* 86 */
    void (*viewport_paint_background)(int32_t extents[4]);              /* 87: x0, y0, x1, y1 */
    hudkit_panel *(*get_root_panel)(void);                              /* 88 */
    void (*reset_mouse)(void);                                          /* 89 */
    void (*play_sound)(const char *name, float volume);                 /* 90 */
    void *unused_91;                                                    /* 91 */
} hudkit_host_table;

/* Swaps the tables; see the call order above. Returns 0 (and zeroes ops)
 * for a version other than 1 or a wrong ops.size; 1 otherwise. */
HUDKIT_API int32_t CreateInterface(int32_t version, hudkit_ops *ops, const hudkit_host_table *host);

#ifdef __cplusplus
}
#endif

/* Layout checks: on a 32-bit build the records have the engine's sizes. */
#if defined(__cplusplus) && (UINTPTR_MAX == 0xffffffffu)
static_assert(sizeof(hudkit_ops) == 40, "ops table is 10 words");
static_assert(sizeof(hudkit_host_table) == 368, "host table is 92 words");
static_assert(offsetof(hudkit_host_table, load_file) == 164, "load_file at byte 164");
static_assert(offsetof(hudkit_host_table, get_screen_info) == 340, "get_screen_info at byte 340");
#endif
#if defined(__cplusplus)
static_assert(sizeof(screen_info) == 532, "screen info");
static_assert(offsetof(screen_info, char_widths) == 20, "screen info char widths");
static_assert(sizeof(hudkit_ops) == 10 * sizeof(void *), "10 slots");
static_assert(sizeof(hudkit_host_table) == 92 * sizeof(void *), "92 slots");
static_assert(offsetof(hudkit_host_table, con_printf) == 19 * sizeof(void *), "slot 19");
static_assert(offsetof(hudkit_host_table, host_keys_active) == 21 * sizeof(void *), "slot 21");
static_assert(offsetof(hudkit_host_table, get_time) == 30 * sizeof(void *), "slot 30");
static_assert(offsetof(hudkit_host_table, get_game_dir) == 37 * sizeof(void *), "slot 37");
static_assert(offsetof(hudkit_host_table, load_file) == 41 * sizeof(void *), "slot 41");
static_assert(offsetof(hudkit_host_table, get_screen_info) == 85 * sizeof(void *), "slot 85");
static_assert(offsetof(hudkit_host_table, play_sound) == 90 * sizeof(void *), "slot 90");
static_assert(offsetof(hudkit_ops, is_save_notice_active) == 9 * sizeof(void *), "ops slot 9");
#endif

#endif /* HUDKIT_H */
