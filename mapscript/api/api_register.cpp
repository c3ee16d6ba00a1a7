// api_register.cpp - registration of the script API (filled as the API lands).
#include "api/api_register.h"

bool api_register(lua_State *) { return true; }
