/*
 * legend_table.h - the boundary between the scripting plug-in and the game
 * flags dialog library (mapscript_legend.so).
 *
 * The window toolkit lives only in the dialog library, so a game server that
 * never opens the dialog never loads it. VM_Legend loads the library on first
 * use from the plug-in's own folder, looks up the export "legend_show" and hands it this
 * table over the plug-in's game flags store.
 *
 * Call order: legend_show(store, message, size) from the host's server
 * thread; it returns when the dialog is closed. The store table's functions
 * are called only during that call, on that thread.
 */
#ifndef MAPSCRIPT_LEGEND_TABLE_H
#define MAPSCRIPT_LEGEND_TABLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One flag as the dialog sees it; `name` is valid until the next call. */
typedef struct legend_flag {
    const char *name;
    int32_t value;
    int32_t expiration;
} legend_flag;

typedef struct legend_store_table {
    intptr_t size; /* sizeof(legend_store_table); the library checks it */
    int32_t (*count)(void);
    /* Flag `number` from the head (newest first): 1 and *flag filled, or 0. */
    int32_t (*at)(int32_t number, legend_flag *flag);
    void (*set)(const char *name, int32_t value, int32_t expiration);
    void (*remove)(const char *name);
} legend_store_table;

/* Shows the dialog modally over `store` and returns 1 when it was closed.
 * Returns 0 without a window when no display can be opened (or the table is
 * refused), with the reason in `message` (always terminated). */
typedef int32_t (*legend_show_fn)(const legend_store_table *store, char *message, int32_t message_size);

#ifdef __cplusplus
}
#endif

#endif /* MAPSCRIPT_LEGEND_TABLE_H */
