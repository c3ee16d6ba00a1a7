// global_functions.h - the global functions of the script API, registered in
// the global table in their fixed order.
#pragma once

struct lua_State;

// False when a registration failed.
bool global_functions_register(lua_State *L);
