/*
 * game_files.h - the host's file loader: files below the game folder, read
 * whole and zero-terminated, as both plug-ins' load_file slots expect.
 */
#ifndef EXAMPLE_GAME_FILES_H
#define EXAMPLE_GAME_FILES_H

#include <stdint.h>

/* Sets the folder every later path is relative to (kept, not copied). */
void game_files_set_folder(const char *folder);
const char *game_files_folder(void);

/* The whole file plus a terminating zero, from corekit's heap; null when it
 * cannot be read. *length_out (when not null) gets the length without the
 * zero. Give the buffer back with game_files_free. */
void *game_files_load(const char *path, int32_t *length_out);
void game_files_free(void *buffer);

#endif /* EXAMPLE_GAME_FILES_H */
