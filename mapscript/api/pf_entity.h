// pf_entity.h - questions and moves on one entity: IsNullEntity, EntIsOnFloor,
// DropToFloor, SetOrigin, SetClientMaxspeed, IsInWorld, EnterWorld,
// LeaveWorld.
//
// IsNullEntity, EntIsOnFloor, EnterWorld and LeaveWorld take the entity as a
// value and refuse nil; the others take nil as a null entity. A null entity
// gives false or does nothing; the host is then not called.
#pragma once

#include "api/vm_entity.h"
#include "api/vm_vector.h"

bool pf_is_null_entity(vm_entity_struct entity);
bool pf_is_on_floor(vm_entity_struct entity);
bool pf_drop_to_floor(const vm_entity_struct *entity);
void pf_set_origin(const vm_entity_struct *entity, const vm_vector_struct &origin);
void pf_set_client_maxspeed(const vm_entity_struct *entity, float speed);
bool pf_is_in_world(const vm_entity_struct *entity);
void pf_enter_world(vm_entity_struct entity);
void pf_leave_world(vm_entity_struct entity);
