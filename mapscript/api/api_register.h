// api_register.h - registration of the script API into the VM's Lua state.
#pragma once

struct lua_State;

// Registers the global functions and the classes scripts see. Runs once, at
// VM creation, before the host table is known: it must not call the host.
// False when registration failed (the VM then counts as not created).
bool api_register(lua_State *L);
