// fake_control.cpp - the record and the control exports of the recording
// system library (see fake_gl_call.h).
#include "fake_gl_call.h"

// Written by record_call.S, which addresses them by these names.
extern "C" {
FakeGlCall fake_gl_record = {};
std::uint64_t fake_gl_result = 0;
FakeGlHook fake_gl_hook = nullptr;
}

// Generated from exports.list with the stubs: the name of each slot, and
// how often each name was looked up.
extern const std::size_t fake_gl_entry_count;
extern const char *const fake_gl_entry_names[];
extern std::uint64_t fake_gl_lookup_counts[];

extern "C" {

[[gnu::visibility("default")]] const FakeGlCall *fake_gl_last_call() { return &fake_gl_record; }

[[gnu::visibility("default")]] void fake_gl_reset() {
    fake_gl_record = {};
    fake_gl_result = 0;
    fake_gl_hook = nullptr;
    for (std::size_t slot = 0; slot < fake_gl_entry_count; ++slot)
        fake_gl_lookup_counts[slot] = 0;
}

[[gnu::visibility("default")]] void fake_gl_set_result(std::uint64_t result) { fake_gl_result = result; }

[[gnu::visibility("default")]] void fake_gl_set_hook(FakeGlHook hook) { fake_gl_hook = hook; }

[[gnu::visibility("default")]] const char *fake_gl_entry_name(std::size_t slot) {
    return slot < fake_gl_entry_count ? fake_gl_entry_names[slot] : nullptr;
}

[[gnu::visibility("default")]] std::uint64_t fake_gl_lookups(std::size_t slot) {
    return slot < fake_gl_entry_count ? fake_gl_lookup_counts[slot] : 0;
}

} // extern "C"
