// vm_traceline.cpp - trace results as scripts see them.
#include "api/vm_traceline.h"

#include "binder/binder.h"

namespace {

using self = const vm_traceline_struct &;

// Reduces a host word to 1 or 0: 5 gives 1, while 0 and -1 give 0.
int32_t as_flag(int32_t word) { return word > 0 ? 1 : 0; }

vm_vector_struct as_vector(const float (&v)[3]) { return vm_vector_struct{v[0], v[1], v[2]}; }

// The initialisers are positional and must follow the field order of the struct. The entity is
// spelled null_entity() because a zero-filled one would have is_null false and not count as
// properly null.
vm_traceline_struct make_empty() {
    return vm_traceline_struct{0, 0, 0, 0, 0.0f, {0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}, null_entity(), 0};
}

// Copies the ent field as it stands, without the check that the copy constructor of entity makes.
vm_traceline_struct make_copy(self other) { return other; }

int32_t get_allsolid(self t) { return t.allsolid; }
int32_t get_startlsolid(self t) { return t.startlsolid; }
int32_t get_inopen(self t) { return t.inopen; }
int32_t get_inwater(self t) { return t.inwater; }
float get_fraction(self t) { return t.fraction; }
// Returned by value and pushed as a new object, so a script that sets t.endpos.x changes only that
// copy and not the trace.
vm_vector_struct get_endpos(self t) { return t.endpos; }
float get_plane_dist(self t) { return t.plane_dist; }
vm_vector_struct get_plane_normal(self t) { return t.plane_normal; }
vm_entity_struct get_ent(self t) { return t.ent; }
int32_t get_hitgroup(self t) { return t.hitgroup; }

} // namespace

// Only the four state words are normalised; fraction, distance and hit group pass through
// unchanged. The hit entity goes through entity_from_handle, which asks the host for its index, so
// this needs the host slots in place. The list is positional, as in make_empty.
vm_traceline_struct traceline_from_result(const ms_trace_result &result) {
    return vm_traceline_struct{as_flag(result.all_solid),
                               as_flag(result.start_solid),
                               as_flag(result.in_open),
                               as_flag(result.in_water),
                               result.fraction,
                               as_vector(result.end_pos),
                               result.plane_dist,
                               as_vector(result.plane_normal),
                               entity_from_handle(result.hit),
                               result.hit_group};
}

bool traceline_api_register(lua_State *L) {
    return binder::class_def<vm_traceline_struct>(L, "traceline")
        .constructor(make_empty)
        .constructor(make_copy)
        .read_only("allsolid", get_allsolid)
        .read_only("startlsolid", get_startlsolid)
        .read_only("inopen", get_inopen)
        .read_only("inwater", get_inwater)
        .read_only("fraction", get_fraction)
        .read_only("endpos", get_endpos)
        .read_only("plane_dist", get_plane_dist)
        .read_only("plane_normal", get_plane_normal)
        .read_only("ent", get_ent)
        .read_only("hitgroup", get_hitgroup)
        .ok();
}
