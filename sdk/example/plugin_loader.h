/*
 * plugin_loader.h - opening a plug-in library and finding its exports, the
 * one part of the example host that differs between systems
 * (plugin_loader_posix.c, plugin_loader_win32.c; the build picks one).
 *
 * Pitfalls:
 *   - a path without a folder makes the system search its own places;
 *     pass the plug-in's path as the engine does ("dlls/mapscript.dll");
 *   - on Windows mapscript.dll imports hostlua.dll from its own folder, so
 *     the two must stay together;
 *   - an export is found by its undecorated name (VM_GiveFuncPtrs,
 *     CreateInterface); a null result means the file is not that plug-in.
 */
#ifndef EXAMPLE_PLUGIN_LOADER_H
#define EXAMPLE_PLUGIN_LOADER_H

typedef struct plugin plugin;

/* Any export, cast to its own type by the caller. */
typedef void (*plugin_function)(void);

/* Opens the library at path; null on failure, with the reason in
 * plugin_error(). */
plugin *plugin_open(const char *path);

/* The export called name, or null (reason in plugin_error()). */
plugin_function plugin_symbol(plugin *library, const char *name);

/* The system's reason for the last failure, as text. */
const char *plugin_error(void);

void plugin_close(plugin *library);

/* The plug-in file suffix of this system: ".so" or ".dll". */
const char *plugin_suffix(void);

#endif /* EXAMPLE_PLUGIN_LOADER_H */
