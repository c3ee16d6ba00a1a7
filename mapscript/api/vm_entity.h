// vm_entity.h - the script class `entity`: a light reference to one host
// entity (its handle) plus a null flag.
//
// An entity value never owns the host's entity; copying it copies the
// reference. A null entity names no entity: reading its properties gives the
// empty value of their kind ("", 0, the zero vector) and writing them does
// nothing. The host entity may disappear while a script still holds a value;
// the value keeps the handle (the host's records never move).
#pragma once

#include "mapscript.h"

struct lua_State;

struct vm_entity_struct {
    ms_entity *handle; // null for a null entity
    bool is_null;
};

inline vm_entity_struct null_entity() { return vm_entity_struct{nullptr, true}; }

// True when the value names an entity (not null and with a handle).
inline bool names_entity(const vm_entity_struct &e) { return !e.is_null && e.handle; }

// The handle, or null for a null entity (or none given): what host slots that
// allow null receive.
inline ms_entity *handle_or_null(const vm_entity_struct *e) { return e && names_entity(*e) ? e->handle : nullptr; }

// The entity of a host handle: null for no handle and for the world (index
// below 1).
vm_entity_struct entity_from_handle(ms_entity *handle);

// The entity of an index: null below 1; for an index no entity has, the fatal
// VM error "cannot instance entity - bad entindex\n" and a null entity.
vm_entity_struct entity_from_index(int32_t index);

// "(entity[<index>]: classname=\"...\", targetname=\"...\")", or
// "(entity[???]: nil)" for a null entity. Valid until the next call.
const char *entity_text(const vm_entity_struct &e);

// False for a null entity, else entity_in_world(handle) > 0.
bool entity_in_world(const vm_entity_struct &e);
void entity_enter_world(const vm_entity_struct &e);
void entity_leave_world(const vm_entity_struct &e);

// Registers the class `entity`; false when registration failed.
bool entity_api_register(lua_State *L);
