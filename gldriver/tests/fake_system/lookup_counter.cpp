// lookup_counter.cpp - counts the lookups of the recording library's entry
// names (ELF only: the generated stubs make each name an indirect function).
#include <cstddef>
#include <cstdint>

// Generated from exports.list with the stubs.
extern const std::size_t fake_gl_entry_count;
extern std::uint64_t fake_gl_lookup_counts[];

// The resolver behind every exported entry name: the dynamic loader runs it
// on each lookup of the name, and the address it answers is what the lookup
// gives. Hidden, so the stubs reach it without the PLT while the loader is
// still relocating the library.
extern "C" [[gnu::visibility("hidden")]] void *fake_gl_count_lookup(std::size_t slot, void *body) {
    if (slot < fake_gl_entry_count)
        ++fake_gl_lookup_counts[slot];
    return body;
}
