// exit_probe.cpp - a program that ends while another of its threads is still
// allocating through the core services library.
//
//   corekit_exit_probe <core services library file>
//
// Loads the library at run time, starts a thread that allocates and frees
// without pause, and returns from main. An exit handler registered before
// the library was loaded runs after the library's own teardown at exit; it
// waits until the allocating thread has gone on through more rounds. Exit
// code 0 when it did; a library that tore its lock or allocator down at exit
// crashes that thread, and with it the process.
#include "corekit.h"

#include <dlfcn.h>
#include <sched.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Rounds before main returns, and rounds after the library's teardown.
constexpr std::uint64_t rounds_before_exit = 1000;
constexpr std::uint64_t rounds_after_teardown = 1000;
constexpr std::uint32_t block_size = 64;
constexpr int usage_exit = 2;
constexpr int failed_allocation_exit = 3;

decltype(&Mem_Alloc) mem_alloc = nullptr;
decltype(&Mem_Free) mem_free = nullptr;
std::atomic<std::uint64_t> rounds = 0;

void allocate_forever() {
    for (;;) {
        void *block = mem_alloc(block_size);
        if (!block)
            std::_Exit(failed_allocation_exit);
        mem_free(block);
        rounds.fetch_add(1, std::memory_order_relaxed);
    }
}

void wait_for_rounds(std::uint64_t count) {
    while (rounds.load(std::memory_order_relaxed) < count)
        sched_yield();
}

void wait_after_teardown() { wait_for_rounds(rounds.load(std::memory_order_relaxed) + rounds_after_teardown); }

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <core services library>\n", argv[0]);
        return usage_exit;
    }
    // Exit handlers run in reverse order of registration: this one, made
    // before the library's teardown was registered, runs after it.
    std::atexit(wait_after_teardown);
    void *library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return usage_exit;
    }
    mem_alloc = reinterpret_cast<decltype(&Mem_Alloc)>(dlsym(library, "Mem_Alloc"));
    mem_free = reinterpret_cast<decltype(&Mem_Free)>(dlsym(library, "Mem_Free"));
    if (!mem_alloc || !mem_free)
        return usage_exit;
    std::thread(allocate_forever).detach();
    wait_for_rounds(rounds_before_exit);
    return 0;
}
