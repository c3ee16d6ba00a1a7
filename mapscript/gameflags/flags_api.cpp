// flags_api.cpp - the script functions of the table `flags`, each a thin
// wrapper over the game flags store.
//
// Flag names are taken as binder::text, so a nil name matches no form and the
// binder raises a Lua error naming the function: the store never sees a null
// name from a script.
#include "gameflags/flags_api.h"

#include "binder/binder.h"
#include "gameflags/flag_store.h"

namespace {

// The expiration argument of the short forms: keeps an existing flag's
// expiration and gives a new flag none.
constexpr int32_t keep_expiration = -1;

int32_t bool_value(bool b) { return b ? 1 : 0; }

void set_bool(binder::text name, bool b) { flag_set(name.chars, bool_value(b), keep_expiration); }

void set_bool_expiring(binder::text name, bool b, int32_t expiration) {
    flag_set(name.chars, bool_value(b), expiration);
}

void set_integer(binder::text name, int32_t value) { flag_set(name.chars, value, keep_expiration); }

void set_integer_expiring(binder::text name, int32_t value, int32_t expiration) {
    flag_set(name.chars, value, expiration);
}

// Signed: 2 is true, -1 is false.
bool get_bool(binder::text name) { return flag_value(name.chars) > 0; }

int32_t get_integer(binder::text name) { return flag_value(name.chars); }

int32_t remove_expired(int32_t n) { return flag_remove_expired(n); }

int32_t get_expiration(binder::text name) { return flag_expiration(name.chars); }

} // namespace

bool flags_api_register(lua_State *L) {
    return binder::module(L, "flags")
        .function("SetBool", set_bool)
        .function("SetBool", set_bool_expiring)
        .function("SetInteger", set_integer)
        .function("SetInteger", set_integer_expiring)
        .function("GetBool", get_bool)
        .function("GetInteger", get_integer)
        .function("RemoveExpired", remove_expired)
        .function("GetExpiration", get_expiration)
        .ok();
}
