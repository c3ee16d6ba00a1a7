// vm_load.h - reading, preprocessing, compiling and running a map script.
#pragma once

#include <cstdint>

// Loads "scripts/<name>" (".lua" added when the last path component has no
// extension) and runs its main body. True when the script was read,
// preprocessed and compiled, whatever its main body then did.
bool load_script(const char *name);

// File hooks through which the host Lua library reads script files.
void *script_open_hook(const char *name, int32_t *length);
void script_close_hook(void *buffer);
