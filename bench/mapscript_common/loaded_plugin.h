// loaded_plugin.h - the shipped scripting plug-in as the scripting benchmarks
// measure it: build/plugins/mapscript.so loaded by path, as the game server
// loads it, given a quiet host table (quiet_host.h) and one script.
//
// Call order: construct once per process (the program's own accessor keeps
// it), then call() / think() / load() / export_named() from the benchmark's
// thread; the host's variables are read in place, so changing a record's
// value between blocks is what a host does at its console.
//
// Pitfalls:
//   - One per process: the plug-in's state is global, and loading the same
//     path again gives the same library. It is never unloaded, as the game
//     server keeps it to the end.
//   - A missing library, export or a script that does not load ends the
//     program with the reason on stderr: a benchmark of nothing would print
//     ratios of nothing.
//   - The program defines NW_PLUGIN_DIR and depends on the plug-in target
//     (bench_mapscript_plugin in this folder's CMakeLists.txt does both).
#pragma once

#include "mapscript.h"
#include "os/module.h"
#include "quiet_host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench_host {

// The export `name` of `module` as a function of type Fn; ends the program
// when there is none.
template <typename Fn> Fn symbol(os::Module *module, const char *name) {
    void *address = os::module_symbol(module, name);
    if (!address) {
        std::fprintf(stderr, "mapscript.so has no %s\n", name);
        std::exit(1);
    }
    return reinterpret_cast<Fn>(address);
}

class loaded_plugin {
public:
    // `script`: the text every script load reads (it must outlive the
    // plug-in); `cvar_get`: the host's variables, null for none. The script
    // is loaded as "bench" (scripts/bench.lua to the plug-in).
    explicit loaded_plugin(const char *script, ms_cvar *(*cvar_get)(const char *) = nullptr)
        : loaded_plugin(script, with_variables(cvar_get)) {}

    // The same with a host table the benchmark filled further (entity
    // slots, a console that keeps what it is given); its file slots are
    // replaced by the script's.
    loaded_plugin(const char *script, const ms_host_table &host) {
        served_script = script;
        module = os::module_load(NW_PLUGIN_DIR "/mapscript.so");
        if (!module) {
            std::fprintf(stderr, "cannot load %s/mapscript.so: %s\n", NW_PLUGIN_DIR, os::module_error());
            std::exit(1);
        }
        call_function = symbol<decltype(&VM_CallFunction)>(module, "VM_CallFunction");
        think_function = symbol<decltype(&VM_Think)>(module, "VM_Think");
        load_function = symbol<decltype(&VM_LoadScript)>(module, "VM_LoadScript");
        table = host;
        table.load_file = load_script_text;
        table.free_file = free_script_text;
        if (!symbol<decltype(&VM_GiveFuncPtrs)>(module, "VM_GiveFuncPtrs")(&table, &globals)) {
            std::fprintf(stderr, "mapscript.so refused the host table\n");
            std::exit(1);
        }
        load();
    }
    loaded_plugin(const loaded_plugin &) = delete;
    loaded_plugin &operator=(const loaded_plugin &) = delete;

    int32_t call(const char *function) { return call_function(function); }
    int32_t think() { return think_function(); }

    // The host's globals record, which the plug-in reads in place: its
    // clock moves when a benchmark moves `time`.
    ms_globals &host_globals() { return globals; }

    // Any other export (VM_GetFlag, VM_Save_Begin), looked up once by the
    // caller and kept: a lookup per call would be timed with it.
    template <typename Fn> Fn export_named(const char *name) { return symbol<Fn>(module, name); }

    // Loads the script again (the plug-in reads its variables anew first).
    void load() {
        if (!load_function("bench")) {
            std::fprintf(stderr, "mapscript.so did not load the benchmark's script\n");
            std::exit(1);
        }
    }

private:
    static ms_host_table with_variables(ms_cvar *(*cvar_get)(const char *)) {
        ms_host_table quiet = quiet_table();
        quiet.cvar_get = cvar_get;
        return quiet;
    }
    static void *load_script_text(const char *, int32_t *length) {
        size_t size = std::strlen(served_script);
        char *copy = static_cast<char *>(std::malloc(size + 1));
        if (!copy)
            return nullptr;
        std::memcpy(copy, served_script, size + 1);
        if (length)
            *length = static_cast<int32_t>(size);
        return copy;
    }
    static void free_script_text(void *buffer) { std::free(buffer); }

    static inline const char *served_script = "";

    os::Module *module = nullptr;
    decltype(&VM_CallFunction) call_function = nullptr;
    decltype(&VM_Think) think_function = nullptr;
    decltype(&VM_LoadScript) load_function = nullptr;
    ms_host_table table{};
    ms_globals globals{};
};

} // namespace bench_host
