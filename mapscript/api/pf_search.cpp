// pf_search.cpp - entity searches through the host.
#include "api/pf_search.h"

#include "api/host_access.h"
#include "vm/vm_state.h"

// Passes searches to the host and wraps the handle it returns as a script entity. The targetname
// and classname searches are this one with the field fixed, so they share its guard and its
// handling of nil.
vm_entity_struct pf_find_by_string(const vm_entity_struct *start, const char *field, const char *value) {
    if (!host_has(vm.host.find_entity_by_string, "find_entity_by_string"))
        return null_entity();
    return entity_from_handle(
        vm.host.find_entity_by_string(handle_or_null(start), text_or_empty(field), text_or_empty(value)));
}

vm_entity_struct pf_find_by_targetname(const vm_entity_struct *start, const char *name) {
    return pf_find_by_string(start, "targetname", name);
}

vm_entity_struct pf_find_by_classname(const vm_entity_struct *start, const char *name) {
    return pf_find_by_string(start, "classname", name);
}

vm_entity_struct pf_find_in_sphere(const vm_entity_struct *start, const vm_vector_struct &centre, float radius) {
    // Without the host function the result looks like no match, so a script looping over matches
    // still ends.
    if (!host_has(vm.host.find_entity_in_sphere, "find_entity_in_sphere"))
        return null_entity();
    return entity_from_handle(
        vm.host.find_entity_in_sphere(handle_or_null(start), host_vector(centre), radius));
}
