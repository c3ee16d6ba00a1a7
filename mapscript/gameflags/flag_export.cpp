// flag_export.cpp - VM_GetFlag: the host's read of one game flag. The store
// exists from library load, so this needs neither the table nor a script.
#include "mapscript.h"

#include "gameflags/flag_store.h"

extern "C" MAPSCRIPT_API int32_t VM_GetFlag(const char *name) { return flag_value(name); }
