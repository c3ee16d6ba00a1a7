// vm_globalvars.cpp - the host's globals as scripts read them.
#include "api/vm_globalvars.h"

#include "binder/binder.h"
#include "api/host_access.h"
#include "vm/vm_error.h"
#include "vm/vm_state.h"

namespace {

using self = const vm_global_struct &;

// The error does not stop the object from being made. No pointer is stored in it, so each getter
// tests vm.globals for itself.
vm_global_struct make_view() {
    if (!vm.globals)
        vm_error(vm_severity::fatal, "globals were not set\n");
    return vm_global_struct{};
}

// Game modes are floats in the record; scripts get 1 or 0 (and must compare
// with 1: 0 is a true value in Lua).
int32_t mode_flag(float ms_globals::*field) { return vm.globals && vm.globals->*field > 0.0f ? 1 : 0; }

float get_time(self) { return vm.globals ? vm.globals->time : 0.0f; }
float get_frametime(self) { return vm.globals ? vm.globals->frame_time : 0.0f; }
// The mode getters hand over a pointer to member, which keeps the null test and the comparison in
// one place. A field of 2.0 gives 1; 0.0 and -1.0 give 0.
int32_t get_deathmatch(self) { return mode_flag(&ms_globals::deathmatch); }
int32_t get_coop(self) { return mode_flag(&ms_globals::coop); }
int32_t get_teamplay(self) { return mode_flag(&ms_globals::teamplay); }
int32_t get_max_clients(self) { return vm.globals ? vm.globals->max_clients : 0; }
int32_t get_max_entities(self) { return vm.globals ? vm.globals->max_entities : 0; }
const char *get_mapname(self) { return vm.globals ? host_text(vm.globals->mapname) : ""; }

// Unlike the other getters this one asks a host slot, so it can answer even without a globals
// record.
int32_t get_num_entities(self) {
    return host_has(vm.host.entity_count, "entity_count") ? vm.host.entity_count() : 0;
}

} // namespace

bool globalvars_api_register(lua_State *L) {
    // Properties are registered with getters only. The self argument is part of the getter
    // signature, but no getter reads it.
    return binder::class_def<vm_global_struct>(L, "globalvars")
        .constructor(make_view)
        .read_only("time", get_time)
        .read_only("frametime", get_frametime)
        .read_only("deathmatch", get_deathmatch)
        .read_only("coop", get_coop)
        .read_only("teamplay", get_teamplay)
        .read_only("maxClients", get_max_clients)
        .read_only("maxEntities", get_max_entities)
        .read_only("numEntities", get_num_entities)
        .read_only("mapname", get_mapname)
        .ok();
}
