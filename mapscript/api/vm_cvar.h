// vm_cvar.h - the script class `cvar`: a handle on one host console variable,
// found by name or created.
//
// A variable the host knows belongs to the host. One created here is a
// record with a copy of the name and a 256-byte text buffer, flags
// MS_CVAR_FLAGS_SCRIPT, handed to cvar_register; it is never freed, as the
// host keeps it in its list for the rest of the process; so it is charged to
// the script memory budget for as long as the state lives (past the budget,
// cvar() raises "not enough memory"), and a name longer than 255 characters
// makes no variable (a non-fatal VM error; the value then names none). Texts
// written into a variable keep at most 255 characters. A number written
// gives the "%f" text; a text written gives the value of the whole number it
// begins with. Writes do not tell the host; it sees them when it next reads
// the record.
//
// The ms_ variables (any letter case) are the server operator's: a script
// may read one the host has, but creating one, or writing one through a
// constructor or a property, is refused with a script error. The C++ calls
// below are the plug-in's own and do not refuse.
#pragma once

#include "mapscript.h"

#include <cstdint>

struct lua_State;

// Room for a variable's text, terminator included.
constexpr int vm_cvar_text_size = 256;

struct vm_cvar_struct {
    ms_cvar *record; // null only when the host could not be asked
};

// The whole number a text begins with: leading white space skipped, an
// optional sign, decimal digits up to the first other character; 0 when
// there are no digits. Saturates at the ends of the 32-bit range.
int32_t leading_whole_number(const char *text);

vm_cvar_struct cvar_find_or_create(const char *name);
vm_cvar_struct cvar_with_number(const char *name, float value);
vm_cvar_struct cvar_with_text(const char *name, const char *text);

// Registers the class `cvar`; false when registration failed.
bool cvar_api_register(lua_State *L);
