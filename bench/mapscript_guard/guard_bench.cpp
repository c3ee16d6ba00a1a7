// guard_bench.cpp - what the runaway-script guard costs: the same script in
// the same VM with the budget at its default (guard on) and at 0 (off), the
// two measured in turn within each iteration. Two loads: a call-heavy Lua
// loop inside one entry (the count hook's share), and many short entries
// through VM_CallFunction (the cost of starting an entry); and a loop of
// script API calls (vector arithmetic), as map scripts mostly run. Counters give the
// time per unit of each and the ratio on / off.
//
// The memory budget's cost, the same way: the VM's counting allocator
// against the C library's allocator as Lua's own auxiliary library uses it,
// swapped on the one state between the blocks, on the API loop (a userdata
// per vector operation) and on a loop that builds a table of strings.
#include "../mapscript_common/quiet_host.h"
#include "mapscript.h"
#include "vm/vm_memory.h"
#include "vm/vm_state.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" {
#include <lua.h>
}

namespace {

const char *const script =
    "local function step(x) return x + 1 end\n"
    "function loop() local s = 0 for i = 1, 20000 do s = step(s) end return s end\n"
    "function empty() end\n"
    "function api_loop() local v = vector(1, 2, 3) local s = vector(0, 0, 0)\n"
    "  for i = 1, 20000 do s = s + v * 0.5 end return s end\n"
    "function build() local t = {} for i = 1, 20000 do t[i] = 'k' .. i end return t end\n";
constexpr int calls_per_loop = 20000;
constexpr int entries_per_block = 2000;

char budget_text[] = "5000";
ms_cvar budget_variable{"ms_script_budget_ms", budget_text, 0, 5000.0f, nullptr};

// The memory budget as large as it goes: the check still runs on every
// allocation, and swapping allocators mid-life (blocks of one freed by the
// other) cannot make it refuse.
char memory_text[] = "1e30";
ms_cvar memory_variable{"ms_script_memory_mb", memory_text, 0, 1e30f, nullptr};

ms_cvar *bench_cvar_get(const char *name) {
    if (std::strcmp(name, memory_variable.name) == 0)
        return &memory_variable;
    return std::strcmp(name, budget_variable.name) == 0 ? &budget_variable : nullptr;
}

// Lua's own allocator (lauxlib's l_alloc), the alternative to the VM's.
void *plain_alloc(void *, void *ptr, size_t, size_t new_size) {
    if (new_size == 0) {
        std::free(ptr);
        return nullptr;
    }
    return std::realloc(ptr, new_size);
}

void *load_script_text(const char *, int32_t *length) {
    char *copy = static_cast<char *>(std::malloc(std::strlen(script) + 1));
    std::strcpy(copy, script);
    if (length)
        *length = static_cast<int32_t>(std::strlen(copy));
    return copy;
}
void free_script_text(void *buffer) { std::free(buffer); }

std::chrono::nanoseconds thread_time() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// One VM with the benchmark's script loaded; the budget variable is read in
// place, so setting its value switches the guard for the next entry.
class GuardedVm {
public:
    GuardedVm() {
        vm_process_attach();
        table_ = bench_host::quiet_table();
        table_.cvar_get = bench_cvar_get;
        table_.load_file = load_script_text;
        table_.free_file = free_script_text;
        VM_GiveFuncPtrs(&table_, &globals_);
        VM_LoadScript("bench");
    }
    ~GuardedVm() { vm_process_detach(); }
    GuardedVm(const GuardedVm &) = delete;
    GuardedVm &operator=(const GuardedVm &) = delete;

    template <class Body> std::chrono::nanoseconds timed(float budget_ms, Body body) {
        budget_variable.value = budget_ms;
        auto start = thread_time();
        body();
        return thread_time() - start;
    }

private:
    ms_host_table table_{};
    ms_globals globals_{};
};

void report(benchmark::State &state, std::chrono::nanoseconds on, std::chrono::nanoseconds off, double units) {
    state.counters["on_ns"] = static_cast<double>(on.count()) / units;
    state.counters["off_ns"] = static_cast<double>(off.count()) / units;
    state.counters["ratio"] = static_cast<double>(on.count()) / static_cast<double>(off.count());
}

void BM_CallHeavyLoop_GuardOnVsOff(benchmark::State &state) {
    GuardedVm vm_under_test;
    std::chrono::nanoseconds on{}, off{};
    for (auto _ : state) {
        on += vm_under_test.timed(5000.0f, [] { VM_CallFunction("loop"); });
        off += vm_under_test.timed(0.0f, [] { VM_CallFunction("loop"); });
    }
    report(state, on, off, static_cast<double>(state.iterations()) * calls_per_loop);
}
BENCHMARK(BM_CallHeavyLoop_GuardOnVsOff)->Unit(benchmark::kMillisecond);

void BM_ApiLoop_GuardOnVsOff(benchmark::State &state) {
    GuardedVm vm_under_test;
    std::chrono::nanoseconds on{}, off{};
    for (auto _ : state) {
        on += vm_under_test.timed(5000.0f, [] { VM_CallFunction("api_loop"); });
        off += vm_under_test.timed(0.0f, [] { VM_CallFunction("api_loop"); });
    }
    report(state, on, off, static_cast<double>(state.iterations()) * calls_per_loop);
}
BENCHMARK(BM_ApiLoop_GuardOnVsOff)->Unit(benchmark::kMillisecond);

void BM_ShortEntries_GuardOnVsOff(benchmark::State &state) {
    GuardedVm vm_under_test;
    auto entries = [] {
        for (int i = 0; i < entries_per_block; ++i)
            VM_CallFunction("empty");
    };
    std::chrono::nanoseconds on{}, off{};
    for (auto _ : state) {
        on += vm_under_test.timed(5000.0f, entries);
        off += vm_under_test.timed(0.0f, entries);
    }
    report(state, on, off, static_cast<double>(state.iterations()) * entries_per_block);
}
BENCHMARK(BM_ShortEntries_GuardOnVsOff)->Unit(benchmark::kMillisecond);

template <class Body> std::chrono::nanoseconds timed_with(lua_Alloc allocator, Body body) {
    lua_setallocf(vm.L, allocator, nullptr);
    auto start = thread_time();
    body();
    return thread_time() - start;
}

void allocator_side_by_side(benchmark::State &state, const char *function) {
    GuardedVm vm_under_test;
    auto run = [function] { VM_CallFunction(function); };
    std::chrono::nanoseconds counted{}, plain{};
    for (auto _ : state) {
        counted += timed_with(vm_memory_alloc, run);
        plain += timed_with(plain_alloc, run);
    }
    lua_setallocf(vm.L, vm_memory_alloc, nullptr);
    double units = static_cast<double>(state.iterations()) * calls_per_loop;
    state.counters["counted_ns"] = static_cast<double>(counted.count()) / units;
    state.counters["plain_ns"] = static_cast<double>(plain.count()) / units;
    state.counters["ratio"] = static_cast<double>(counted.count()) / static_cast<double>(plain.count());
}

void BM_ApiLoop_CountedVsPlainAllocator(benchmark::State &state) { allocator_side_by_side(state, "api_loop"); }
BENCHMARK(BM_ApiLoop_CountedVsPlainAllocator)->Unit(benchmark::kMillisecond);

void BM_TableBuild_CountedVsPlainAllocator(benchmark::State &state) { allocator_side_by_side(state, "build"); }
BENCHMARK(BM_TableBuild_CountedVsPlainAllocator)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
