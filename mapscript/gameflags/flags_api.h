// flags_api.h - the script functions of the game flags store, in the table
// `flags` (flags.SetBool, flags.GetInteger, ...).
#pragma once

struct lua_State;

// Registers the flags functions with the script binder (api/binder.h:
// binder::module(L, "flags")). Called by api_register at VM creation, inside
// its protected call, after the classes; it must not call the host. False
// when a registration failed.
bool flags_api_register(lua_State *L);
