// pf_trace.cpp - traces and geometry questions through the host.
#include "api/pf_trace.h"

#include "api/host_access.h"
#include "vm/vm_state.h"

namespace {

// Script trace flag bits and the host mode words they select.
constexpr int32_t flag_mark_trace = 1;
constexpr int32_t flag_mode_1 = 2;
constexpr int32_t flag_mode_256 = 4;
constexpr int32_t mode_1 = 1;
constexpr int32_t mode_256 = 256;

vm_vector_struct as_vector(const float (&v)[3]) { return vm_vector_struct{v[0], v[1], v[2]}; }

// Marks the globals' trace flags word around the trace when bit 0 asks for
// it; afterwards the word is 0, not its earlier value.
class trace_mark {
public:
    // The test for vm.globals and bit 0 is made once and kept in on_, so a trace that did not ask
    // for the mark leaves the word untouched at both ends.
    explicit trace_mark(int32_t flags) : on_((flags & flag_mark_trace) != 0 && vm.globals) {
        if (on_)
            vm.globals->trace_flags = 1;
    }
    // Runs when the enclosing block closes, also while a C++ exception unwinds. The pointer is
    // tested again because the host call runs between the two ends.
    ~trace_mark() {
        if (on_ && vm.globals)
            vm.globals->trace_flags = 0;
    }
    // A copy would have its own destructor and clear the word while the trace is still running.
    trace_mark(const trace_mark &) = delete;
    trace_mark &operator=(const trace_mark &) = delete;

private:
    bool on_;
};

} // namespace

// The two bits add up independently: flags 2 gives 1, 4 gives 256 and 6 gives 257. Flags 1 gives
// 0, since the mark bit is handled by trace_mark alone.
int32_t trace_mode(int32_t flags) {
    return ((flags & flag_mode_1) ? mode_1 : 0) + ((flags & flag_mode_256) ? mode_256 : 0);
}

vm_traceline_struct pf_trace_line(const vm_vector_struct &start, const vm_vector_struct &end, int32_t flags,
                                  const vm_entity_struct *ignore) {
    // Value-initialised, so the early return below and any field the host leaves unwritten still
    // have defined contents.
    ms_trace_result result{};
    if (!host_has(vm.host.trace_line, "trace_line"))
        return traceline_from_result(result);
    {
        // The inner block ends the mark before traceline_from_result runs, because that conversion
        // can call the host again through entity_index.
        trace_mark mark(flags);
        vm.host.trace_line(host_vector(start), host_vector(end), trace_mode(flags), handle_or_null(ignore), &result);
    }
    return traceline_from_result(result);
}

// Same steps as pf_trace_line; the hull number goes to the host as given, without a range check.
vm_traceline_struct pf_trace_hull(const vm_vector_struct &start, const vm_vector_struct &end, int32_t flags,
                                  int32_t hull, const vm_entity_struct *ignore) {
    ms_trace_result result{};
    if (!host_has(vm.host.trace_hull, "trace_hull"))
        return traceline_from_result(result);
    {
        trace_mark mark(flags);
        vm.host.trace_hull(host_vector(start), host_vector(end), trace_mode(flags), hull, handle_or_null(ignore),
                           &result);
    }
    return traceline_from_result(result);
}

std::tuple<vm_vector_struct, vm_vector_struct, vm_vector_struct> pf_angle_vectors(const vm_vector_struct &angles) {
    // These zeros are the answer when the host lacks the slot.
    float first[3] = {}, second[3] = {}, third[3] = {};
    if (host_has(vm.host.angle_vectors, "angle_vectors"))
        vm.host.angle_vectors(host_vector(angles), first, second, third);
    return {as_vector(first), as_vector(second), as_vector(third)};
}

std::tuple<vm_vector_struct, vm_vector_struct> pf_get_attachment(const vm_entity_struct *entity, int32_t attachment) {
    float origin[3] = {}, angles[3] = {};
    ms_entity *handle = handle_or_null(entity);
    // The handle is tested first, so a null entity does not query the slot at all. The attachment
    // number is passed on unchecked.
    if (handle && host_has(vm.host.get_attachment, "get_attachment"))
        vm.host.get_attachment(handle, attachment, origin, angles);
    return {as_vector(origin), as_vector(angles)};
}

const char *pf_trace_texture(const vm_entity_struct *entity, const vm_vector_struct &start,
                             const vm_vector_struct &end) {
    if (!host_has(vm.host.trace_texture, "trace_texture"))
        return nullptr;
    ms_entity *handle = handle_or_null(entity);
    // Null has to stand for the world here, as entity_from_handle turns the world into a null
    // entity. Finding it takes a second slot, so either missing slot gives nil.
    if (!handle) {
        if (!host_has(vm.host.entity_by_number, "entity_by_number"))
            return nullptr;
        handle = vm.host.entity_by_number(0); // the world
    }
    return vm.host.trace_texture(handle, host_vector(start), host_vector(end));
}

int32_t pf_point_contents(const vm_vector_struct &point) {
    if (!host_has(vm.host.point_contents, "point_contents"))
        return 0;
    return vm.host.point_contents(host_vector(point));
}
