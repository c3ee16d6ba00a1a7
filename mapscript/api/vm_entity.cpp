// vm_entity.cpp - entity values: making them from handles and indexes, their
// text form, world membership and the script class `entity`.
#include "api/vm_entity.h"

#include "binder/binder.h"
#include "api/entity_fields.h"
#include "api/host_access.h"
#include "vm/vm_error.h"
#include "vm/vm_state.h"

#include <string>

namespace {

vm_entity_struct make_null() { return null_entity(); }

// Three cases: a null entity gives a fresh null one, a value with a handle is copied whole, and
// one with neither flag nor handle is an error. A zero-filled vm_entity_struct is of the last
// kind, since its is_null is false.
vm_entity_struct make_copy(const vm_entity_struct &other) {
    if (other.is_null)
        return null_entity();
    if (!other.handle) {
        vm_error(vm_severity::fatal, "cannot instance entity from an uninitialized entity\n");
        return null_entity();
    }
    return other;
}

} // namespace

vm_entity_struct entity_from_handle(ms_entity *handle) {
    if (!handle || !host_has(vm.host.entity_index, "entity_index"))
        return null_entity();
    // The world has index 0 and so becomes null here; index 1 is the first that gives an entity.
    if (vm.host.entity_index(handle) < 1)
        return null_entity();
    return vm_entity_struct{handle, false};
}

vm_entity_struct entity_from_index(int32_t index) {
    // Indexes such as 0 or -5 give a null entity silently, before the host is asked. Only an index
    // of 1 or more without a handle reaches the error below.
    if (index < 1 || !host_has(vm.host.entity_of_index, "entity_of_index"))
        return null_entity();
    ms_entity *handle = vm.host.entity_of_index(index);
    if (!handle) {
        vm_error(vm_severity::fatal, "cannot instance entity - bad entindex\n");
        return null_entity();
    }
    return vm_entity_struct{handle, false};
}

// Room the text form keeps between calls; a longer one's is let go at the
// next call, so a long name is not held to the end of the process.
constexpr size_t kept_text_capacity = 1024;

const char *entity_text(const vm_entity_struct &e) {
    // One call at a time on the server thread; the binder copies the text
    // into Lua before the next call. Host texts may be of any length.
    static std::string text;
    if (text.capacity() > kept_text_capacity)
        std::string().swap(text);
    if (!names_entity(e) || !host_has(vm.host.entity_index, "entity_index"))
        return "(entity[???]: nil)";
    text = "(entity[";
    text += std::to_string(vm.host.entity_index(e.handle));
    text += "]: classname=\"";
    text += host_text(e.handle->vars.classname);
    text += "\", targetname=\"";
    text += host_text(e.handle->vars.targetname);
    text += "\")";
    return text.c_str();
}

bool entity_in_world(const vm_entity_struct &e) {
    if (!names_entity(e) || !host_has(vm.host.entity_in_world, "entity_in_world"))
        return false;
    // The host answers with a number; 0 and negative answers both count as not in the world.
    return vm.host.entity_in_world(e.handle) > 0;
}

void entity_enter_world(const vm_entity_struct &e) {
    if (names_entity(e) && host_has(vm.host.entity_enter_world, "entity_enter_world"))
        vm.host.entity_enter_world(e.handle);
}

void entity_leave_world(const vm_entity_struct &e) {
    if (names_entity(e) && host_has(vm.host.entity_leave_world, "entity_leave_world"))
        vm.host.entity_leave_world(e.handle);
}

// The class object is named rather than chained because entity_fields_register adds the properties
// to it. ok() is read last, after all the registrations.
bool entity_api_register(lua_State *L) {
    binder::class_def<vm_entity_struct> cls(L, "entity");
    // The forms are told apart by their arguments: none, a number, or another entity.
    cls.constructor(make_null).constructor(entity_from_index).constructor(make_copy);
    entity_fields_register(cls);
    cls.metamethod(binder::meta::tostring, entity_text);
    return cls.ok();
}
