// vm_traceline.h - the script class `traceline`: the result of a line or hull
// trace, copied out of the host's trace result record. Read-only.
#pragma once

#include "mapscript.h"

#include "api/vm_entity.h"
#include "api/vm_vector.h"

struct lua_State;

struct vm_traceline_struct {
    int32_t allsolid; // 1 or 0
    int32_t startlsolid; // (sic: the property is spelled so)
    int32_t inopen;
    int32_t inwater;
    float fraction;
    vm_vector_struct endpos;
    float plane_dist;
    vm_vector_struct plane_normal;
    vm_entity_struct ent; // null for no hit and for the world
    int32_t hitgroup;
};

vm_traceline_struct traceline_from_result(const ms_trace_result &result);

// Registers the class `traceline`; false when registration failed.
bool traceline_api_register(lua_State *L);
