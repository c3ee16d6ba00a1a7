// vm_memory.cpp - counting allocator with a budget for script code, and the
// charges for what scripts make the library keep outside the state.
#include "vm/vm_memory.h"

#include "vm/vm_settings.h"
#include "vm/vm_state.h"

#include <cstdlib>

extern "C" {
#include <lua.h>
}

namespace {

struct memory_state {
    // The state's bytes and every charge: what the budget is held against.
    // One sum, so the allocator's compare stays one compare.
    size_t counted = 0;
    size_t charged = 0;       // of `counted`, the charges
    size_t level_charged = 0; // of `charged`, texts the host keeps for the level
    size_t frame_charged = 0; // of `charged`, lines the host has not run yet
    float frame_time = 0.0f;  // the host's clock when those lines were queued
    size_t limit = 0; // in force while open; 0: none
    bool open = false; // script code runs
    bool refused = false; // only while open: closing clears it
};

memory_state memory;

// Out of line: a refusal is rare, and the entry's way out stays short.
[[gnu::noinline]] void collect_after_refusal() {
    memory.refused = false;
    // What the stopped script built is garbage now; give it back at once
    // rather than at the next cycle, which the budget might not leave room for.
    if (vm.L)
        lua_gc(vm.L, LUA_GCCOLLECT, 0);
}

bool passes_budget(size_t bytes) {
    return memory.open && memory.limit > 0 && (bytes > memory.limit || memory.counted > memory.limit - bytes);
}

// The host runs its queue once a frame, and its clock moves on between
// frames: lines queued at another time than now have been run and let go.
// Looked at only where the count matters (a request past the budget, a new
// line, a reading of the charges), so that an entry pays nothing for it.
[[gnu::noinline]] void release_run_lines() {
    if (memory.frame_charged == 0 || vm_time() == memory.frame_time)
        return;
    vm_memory_release(memory.frame_charged);
    memory.frame_charged = 0;
}

// A request of `growth` more bytes passes the budget: true when lines the
// host has run since leave room for it after all.
[[gnu::noinline]] bool fits_after_run_lines(size_t growth) {
    release_run_lines();
    return memory.counted + growth <= memory.limit;
}

// A charge is refused only when the script's live memory leaves no room:
// garbage it has not collected yet (a big string's copy) would otherwise
// refuse a charge that the memory really held leaves room for. Lua 5.1 does
// not collect before it refuses a block of its own; its next cycle does.
// The budget is closed meanwhile: the collector's own small blocks must not
// be refused while C++ frames are on the way out of this call.
[[gnu::noinline]] void charge_after_collecting(size_t bytes) {
    release_run_lines();
    if (passes_budget(bytes) && vm.L) {
        memory.open = false;
        lua_gc(vm.L, LUA_GCCOLLECT, 0);
        memory.open = true;
    }
    if (passes_budget(bytes)) {
        memory.refused = true;
        throw vm_memory_refusal{};
    }
}

} // namespace

void *vm_memory_alloc(void *, void *ptr, size_t old_size, size_t new_size) {
    if (new_size == 0) {
        std::free(ptr);
        memory.counted -= old_size;
        return nullptr;
    }
    // Only growth is refused: Lua counts on a shrink never failing.
    if (new_size > old_size && memory.open && memory.limit > 0 &&
        memory.counted - old_size + new_size > memory.limit && !fits_after_run_lines(new_size - old_size)) {
        memory.refused = true;
        return nullptr;
    }
    void *block = std::realloc(ptr, new_size);
    if (!block)
        return nullptr;
    memory.counted = memory.counted - old_size + new_size;
    return block;
}

size_t vm_memory_in_use() { return memory.counted - memory.charged; }

void vm_memory_open() {
    memory.limit = vm_memory_budget_bytes();
    memory.open = true;
}

void vm_memory_close() {
    memory.open = false;
    if (memory.refused)
        collect_after_refusal();
}

// ---- charges ----------------------------------------------------------------

const char *vm_memory_refusal::what() const noexcept { return "not enough memory"; }

void vm_memory_charge(size_t bytes) {
    if (passes_budget(bytes)) [[unlikely]]
        charge_after_collecting(bytes);
    memory.counted += bytes;
    memory.charged += bytes;
}

void vm_memory_release(size_t bytes) {
    memory.counted -= bytes;
    memory.charged -= bytes;
}

void vm_memory_charge_for_level(size_t bytes) {
    vm_memory_charge(bytes);
    memory.level_charged += bytes;
}

void vm_memory_charge_for_frame(size_t bytes) {
    release_run_lines();
    vm_memory_charge(bytes);
    memory.frame_charged += bytes;
    memory.frame_time = vm_time();
}

void vm_memory_new_level() {
    vm_memory_release(memory.level_charged + memory.frame_charged);
    memory.level_charged = 0;
    memory.frame_charged = 0;
}

size_t vm_memory_charged() {
    release_run_lines();
    return memory.charged;
}
