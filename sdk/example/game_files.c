/*
 * game_files.c - whole files of the game folder for the plug-ins.
 */
#include "game_files.h"

#include "corekit.h"

#include <stdio.h>
#include <string.h>

/* A plug-in's file is a script, a string package or a picture: anything
 * bigger is a mistake, and a 32-bit length must hold it. */
#define GAME_FILE_LIMIT (64L * 1024 * 1024)
#define GAME_PATH_SIZE 1024

static const char *game_folder = ".";

void game_files_set_folder(const char *folder) { game_folder = folder; }

const char *game_files_folder(void) { return game_folder; }

static long file_length(FILE *file) {
    long length;
    if (fseek(file, 0, SEEK_END) != 0)
        return -1;
    length = ftell(file);
    if (fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

void *game_files_load(const char *path, int32_t *length_out) {
    char full[GAME_PATH_SIZE];
    FILE *file;
    long length;
    char *buffer = NULL;
    if (!path || snprintf(full, sizeof full, "%s/%s", game_folder, path) >= (int)sizeof full)
        return NULL;
    file = fopen(full, "rb");
    if (!file)
        return NULL;
    length = file_length(file);
    if (length >= 0 && length <= GAME_FILE_LIMIT)
        buffer = (char *)Mem_Alloc((uint32_t)length + 1); /* zero-filled: the terminator is there */
    if (buffer && fread(buffer, 1, (size_t)length, file) != (size_t)length) {
        Mem_Free(buffer);
        buffer = NULL;
    }
    fclose(file);
    if (buffer && length_out)
        *length_out = (int32_t)length;
    return buffer;
}

void game_files_free(void *buffer) { Mem_Free(buffer); }
