// pf_entity.cpp - single-entity host operations for scripts.
#include "api/pf_entity.h"

#include "api/host_access.h"
#include "vm/vm_state.h"

// Turns script calls on one entity into host calls, working from the entity's handle. The handle
// is tested before the host slot, so a null entity gives the fallback result without raising a
// missing-function error. The world questions and moves skip the host table here and go to the
// entity_ helpers.
bool pf_is_null_entity(vm_entity_struct entity) { return entity.is_null; }

bool pf_is_on_floor(vm_entity_struct entity) {
    if (!names_entity(entity) || !host_has(vm.host.entity_on_floor, "entity_on_floor"))
        return false;
    // The host answers with a number; any value but zero counts as true.
    return vm.host.entity_on_floor(entity.handle) != 0;
}

bool pf_drop_to_floor(const vm_entity_struct *entity) {
    ms_entity *handle = handle_or_null(entity);
    if (!handle || !host_has(vm.host.drop_to_floor, "drop_to_floor"))
        return false;
    return vm.host.drop_to_floor(handle) != 0;
}

void pf_set_origin(const vm_entity_struct *entity, const vm_vector_struct &origin) {
    ms_entity *handle = handle_or_null(entity);
    if (handle && host_has(vm.host.set_origin, "set_origin"))
        vm.host.set_origin(handle, host_vector(origin));
}

void pf_set_client_maxspeed(const vm_entity_struct *entity, float speed) {
    ms_entity *handle = handle_or_null(entity);
    if (handle && host_has(vm.host.set_client_maxspeed, "set_client_maxspeed"))
        vm.host.set_client_maxspeed(handle, speed);
}

bool pf_is_in_world(const vm_entity_struct *entity) {
    // Nil arrives as a null pointer, so it is tested before being dereferenced.
    return entity && entity_in_world(*entity);
}

void pf_enter_world(vm_entity_struct entity) { entity_enter_world(entity); }
void pf_leave_world(vm_entity_struct entity) { entity_leave_world(entity); }
