// vm_memory.cpp - counting allocator with a budget for script code.
#include "vm/vm_memory.h"

#include "vm/vm_settings.h"
#include "vm/vm_state.h"

#include <cstdlib>

extern "C" {
#include <lua.h>
}

namespace {

struct memory_state {
    size_t in_use = 0;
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

} // namespace

void *vm_memory_alloc(void *, void *ptr, size_t old_size, size_t new_size) {
    if (new_size == 0) {
        std::free(ptr);
        memory.in_use -= old_size;
        return nullptr;
    }
    // Only growth is refused: Lua counts on a shrink never failing.
    if (new_size > old_size && memory.open && memory.limit > 0 &&
        memory.in_use - old_size + new_size > memory.limit) {
        memory.refused = true;
        return nullptr;
    }
    void *block = std::realloc(ptr, new_size);
    if (!block)
        return nullptr;
    memory.in_use = memory.in_use - old_size + new_size;
    return block;
}

size_t vm_memory_in_use() { return memory.in_use; }

void vm_memory_open() {
    memory.limit = vm_memory_budget_bytes();
    memory.open = true;
}

void vm_memory_close() {
    memory.open = false;
    if (memory.refused)
        collect_after_refusal();
}
