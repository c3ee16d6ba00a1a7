/*
 * plugin_loader_win32.c - plug-in DLLs through LoadLibrary.
 */
#include "plugin_loader.h"

#include <stdio.h>
#include <windows.h>

static char last_error[512];

static void remember_error(const char *what) {
    DWORD code = GetLastError();
    char text[400] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text,
                                  (DWORD)sizeof text, NULL);
    /* The system's messages end with a line break. */
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        text[--length] = '\0';
    snprintf(last_error, sizeof last_error, "%s: error %lu%s%s", what, (unsigned long)code, length ? ": " : "",
             text);
}

plugin *plugin_open(const char *path) {
    /* LOAD_WITH_ALTERED_SEARCH_PATH: the DLLs a plug-in imports (hostlua.dll
     * beside mapscript.dll) are looked for in the plug-in's folder first.
     * It needs a full path: with a relative one the search is undefined. */
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path, (DWORD)sizeof full, full, NULL);
    HMODULE module = NULL;
    if (length == 0 || length >= sizeof full)
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
    else
        module = LoadLibraryExA(full, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        remember_error(path);
    return (plugin *)module;
}

plugin_function plugin_symbol(plugin *library, const char *name) {
    FARPROC address = GetProcAddress((HMODULE)library, name);
    if (!address)
        remember_error(name);
    return (plugin_function)address;
}

const char *plugin_error(void) { return last_error; }

void plugin_close(plugin *library) {
    if (library)
        FreeLibrary((HMODULE)library);
}

const char *plugin_suffix(void) { return ".dll"; }
