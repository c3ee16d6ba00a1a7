// pf_search.h - finding entities: by a field's text and within a sphere.
//
// Each search continues after `start` (nil or a null entity: from the first
// entity) and gives the next match, or a null entity when there is none; the
// world never counts as a match. Nil texts are searched as "".
#pragma once

#include "api/vm_entity.h"
#include "api/vm_vector.h"

vm_entity_struct pf_find_by_string(const vm_entity_struct *start, const char *field, const char *value);
vm_entity_struct pf_find_by_targetname(const vm_entity_struct *start, const char *name);
vm_entity_struct pf_find_by_classname(const vm_entity_struct *start, const char *name);
vm_entity_struct pf_find_in_sphere(const vm_entity_struct *start, const vm_vector_struct &centre, float radius);
