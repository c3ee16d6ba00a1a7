// entity_fields.h - the properties of the script class `entity`: the
// entity's variables, read and written in place in the host's entity record.
//
// Kinds: text (a string handle; written through alloc_string, or through
// set_targetname for `targetname`), integer (truncated toward zero on write),
// number, vector (copied in both directions: `e.origin.x = 1` changes only a
// copy). Writing nil to a text property writes the empty text. Writes go
// straight into the record: the host is not told (writing `origin` does not
// relink the entity; SetOrigin does). The host keeps every text written for
// the rest of the level, so each write is charged to the script memory
// budget until then: past it, the write raises "not enough memory".
#pragma once

#include "binder/binder.h"
#include "api/vm_entity.h"

// Adds every property to the class, in the order scripts have always had them.
void entity_fields_register(binder::class_def<vm_entity_struct> &cls);
