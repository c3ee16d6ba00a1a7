// api_register.cpp - registration of the whole script API at VM creation.
//
// Everything is registered inside one protected call: a memory error while
// building the tables becomes a failed creation instead of a Lua panic
// (which would end the process). Nothing here calls the host.
#include "api/api_register.h"

#include "api/global_functions.h"
#include "api/vm_cvar.h"
#include "api/vm_entity.h"
#include "api/vm_globalvars.h"
#include "api/vm_traceline.h"
#include "api/vm_vector.h"
#include "gameflags/flags_api.h"

extern "C" {
#include <lua.h>
}

namespace {

// No two parts share a name, so this order only fixes what scripts that
// list the globals see.
bool register_parts(lua_State *L) {
    return global_functions_register(L) && globalvars_api_register(L) && vector_api_register(L) &&
           cvar_api_register(L) && traceline_api_register(L) && entity_api_register(L) && flags_api_register(L);
}

int register_protected(lua_State *L) {
    auto *done = static_cast<bool *>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    *done = register_parts(L);
    return 0;
}

} // namespace

bool api_register(lua_State *L) {
    bool done = false;
    int status = lua_cpcall(L, &register_protected, &done);
    if (status != 0)
        lua_pop(L, 1); // the error value
    lua_settop(L, 0);
    return status == 0 && done;
}
