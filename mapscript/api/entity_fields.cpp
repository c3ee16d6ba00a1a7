// entity_fields.cpp - reading and writing an entity's variables by field.
#include "api/entity_fields.h"

#include "api/host_access.h"
#include "api/vm_vector.h"
#include "vm/vm_memory.h"
#include "vm/vm_state.h"

#include <cstring>

namespace {

using vars = ms_entity_vars;
using self = const vm_entity_struct &;

// The member is a template argument, so each field gets its own plain function that can be
// registered without any stored state. The entity is tested before its handle is followed; without
// one, the script reads 0.
template <float vars::*F> float read_number(self e) { return names_entity(e) ? e.handle->vars.*F : 0.0f; }

// Stores the number as given, with no range check; without an entity the write is dropped.
template <float vars::*F> void write_number(self e, float n) {
    if (names_entity(e))
        e.handle->vars.*F = n;
}

template <int32_t vars::*F> int32_t read_integer(self e) { return names_entity(e) ? e.handle->vars.*F : 0; }

template <int32_t vars::*F> void write_integer(self e, int32_t n) {
    if (names_entity(e))
        e.handle->vars.*F = n;
}

// F points to a whole array member of three floats, not to a single float. The result is a copy,
// so it stays valid and unchanged whatever later happens to the record.
template <float (vars::*F)[3]> vm_vector_struct read_vector(self e) {
    if (!names_entity(e))
        return vm_vector_struct{0.0f, 0.0f, 0.0f};
    const float *v = e.handle->vars.*F;
    return vm_vector_struct{v[0], v[1], v[2]};
}

template <float (vars::*F)[3]> void write_vector(self e, const vm_vector_struct &v) {
    if (!names_entity(e))
        return;
    // The array decays to a pointer into the record itself, so the three assignments below change
    // the host's data directly.
    float *out = e.handle->vars.*F;
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// The handle is resolved anew on each read, so a changed handle shows at once. The pointer
// returned leads into the host's text, not to a copy.
template <ms_string_handle vars::*F> const char *read_text(self e) {
    return names_entity(e) ? host_text(e.handle->vars.*F) : "";
}

// The host keeps every text it is handed for the rest of the level, so a
// loop of renames would grow its store without a bound: each one is charged
// to the script memory budget until the level ends (vm_memory.h).
void charge_host_text(const char *text) {
    vm_memory_charge_for_level(std::strlen(text) + 1 + vm_memory_host_text_overhead);
}

template <ms_string_handle vars::*F> void write_text(self e, const char *text) {
    if (!names_entity(e) || !host_has(vm.host.alloc_string, "alloc_string"))
        return;
    text = text_or_empty(text);
    charge_host_text(text);
    e.handle->vars.*F = vm.host.alloc_string(text);
}

// The host keeps its own index of names, so it sets the name itself.
void write_targetname(self e, const char *text) {
    if (!names_entity(e) || !host_has(vm.host.set_targetname, "set_targetname"))
        return;
    text = text_or_empty(text);
    charge_host_text(text);
    vm.host.set_targetname(e.handle, text);
}

// The host keeps a flag beside v_angle that says a script turned the view.
void write_v_angle(self e, const vm_vector_struct &v) {
    // write_vector makes its own entity test but does not report the outcome, so the test is
    // repeated before the flag is set. Registering the plain vector writer for v_angle would leave
    // the flag unset.
    write_vector<&vars::v_angle>(e, v);
    if (names_entity(e))
        e.handle->vars.v_angle_written = 1;
}

// Stored as a float, seen by scripts as an integer.
int32_t read_takedamage(self e) { return binder::to_int32(read_number<&vars::takedamage>(e)); }
// Writing 2 stores 2.0f and reads back as 2. A float holds whole numbers exactly only up to
// 16777216, so 16777217 would read back as 16777216.
void write_takedamage(self e, int32_t n) { write_number<&vars::takedamage>(e, static_cast<float>(n)); }

} // namespace

// Pairs each script name with a reader and a writer made for one member of the record. The
// compiler checks the kind: read_integer on health fails to build, because health is a float. It
// does not check that both halves name the same member, or that the script name matches it, so
// compare all three when adding a property. The fields targetname, v_angle and takedamage have
// writers of their own; keep those when editing the list.
void entity_fields_register(binder::class_def<vm_entity_struct> &cls) {
    cls.read_only("classname", read_text<&vars::classname>)
        .read_write("targetname", read_text<&vars::targetname>, write_targetname)
        .read_write("target", read_text<&vars::target>, write_text<&vars::target>)
        .read_write("netname", read_text<&vars::netname>, write_text<&vars::netname>)
        .read_write("health", read_number<&vars::health>, write_number<&vars::health>)
        .read_write("armorvalue", read_number<&vars::armorvalue>, write_number<&vars::armorvalue>)
        .read_write("origin", read_vector<&vars::origin>, write_vector<&vars::origin>)
        .read_write("angles", read_vector<&vars::angles>, write_vector<&vars::angles>)
        .read_write("v_angle", read_vector<&vars::v_angle>, write_v_angle)
        .read_write("flags", read_integer<&vars::flags>, write_integer<&vars::flags>)
        .read_write("effects", read_integer<&vars::effects>, write_integer<&vars::effects>)
        .read_write("flags2", read_integer<&vars::flags2>, write_integer<&vars::flags2>)
        .read_write("velocity", read_vector<&vars::velocity>, write_vector<&vars::velocity>)
        .read_write("movedir", read_vector<&vars::movedir>, write_vector<&vars::movedir>)
        .read_write("speed", read_number<&vars::speed>, write_number<&vars::speed>)
        .read_only("globalname", read_text<&vars::globalname>)
        .read_only("model", read_text<&vars::model>)
        .read_write("message", read_text<&vars::message>, write_text<&vars::message>)
        .read_write("avelocity", read_vector<&vars::avelocity>, write_vector<&vars::avelocity>)
        .read_write("movetype", read_integer<&vars::movetype>, write_integer<&vars::movetype>)
        .read_write("solid", read_integer<&vars::solid>, write_integer<&vars::solid>)
        .read_write("body", read_integer<&vars::body>, write_integer<&vars::body>)
        .read_write("skin", read_integer<&vars::skin>, write_integer<&vars::skin>)
        .read_write("scale", read_number<&vars::scale>, write_number<&vars::scale>)
        .read_write("rendermode", read_integer<&vars::rendermode>, write_integer<&vars::rendermode>)
        .read_write("renderamt", read_number<&vars::renderamt>, write_number<&vars::renderamt>)
        .read_write("rendercolor", read_vector<&vars::rendercolor>, write_vector<&vars::rendercolor>)
        .read_write("renderfx", read_integer<&vars::renderfx>, write_integer<&vars::renderfx>)
        .read_write("takedamage", read_takedamage, write_takedamage)
        .read_write("deadflag", read_integer<&vars::deadflag>, write_integer<&vars::deadflag>)
        .read_write("view_ofs", read_vector<&vars::view_ofs>, write_vector<&vars::view_ofs>)
        .read_write("max_health", read_number<&vars::max_health>, write_number<&vars::max_health>)
        .read_write("impulse", read_integer<&vars::impulse>, write_integer<&vars::impulse>)
        .read_write("team", read_integer<&vars::team>, write_integer<&vars::team>);
}
