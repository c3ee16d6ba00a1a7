// vm_profiler.h - what the VM tells a script profiler: where its entries
// into script code begin and end, and its server frames. A table of
// functions that the profiler (mapscript/profile, a layer above the VM)
// hands in, so that the VM calls it without knowing it; the profiler's
// measuring of script functions rides on the guard's event hooks
// (vm_guard_set_event_hook), not on this table.
//
// Until a table is given, and after a null one, nothing is told. The
// profiler registers its table during static initialisation, before any
// export can run, and switches recording on and off (vm_set_profiling):
// while recording is off an entry costs the test of one flag.
//
// Call order, as the VM makes it: poll() from VM_Think and VM_LoadScript,
// before anything of the frame or the load runs; frame_begin() and
// frame_end() around one VM_Think's script work; entry_begin() and
// entry_end() around one entry (nested where the host enters from inside
// a running one); shutdown() before the Lua state closes.
#pragma once

// What started an entry into script code.
enum class vm_entry_kind { load, call, execute, timer, delayed, periodic };

struct vm_profiler_hooks {
    // Reads the operator's setting and starts or stops recording. Never blocks.
    void (*poll)();
    // `name`: the function called (call, timer, periodic), the target fired
    // (delayed), the script loaded (load); null for execute.
    void (*entry_begin)(vm_entry_kind kind, const char *name);
    void (*entry_end)();
    void (*frame_begin)();
    void (*frame_end)();
    void (*shutdown)();
};

// Null puts the defaults back (and recording off).
void vm_set_profiler(const vm_profiler_hooks *hooks);

// The table in force; never null.
const vm_profiler_hooks &vm_profiler();

// Whether entries and frames are told to the profiler.
void vm_set_profiling(bool on);

namespace vm_profiler_detail {
extern bool recording;
}

// One entry, told to the profiler for as long as it lives while recording.
class vm_profile_entry {
public:
    vm_profile_entry(vm_entry_kind kind, const char *name) : told_(vm_profiler_detail::recording) {
        if (told_) [[unlikely]]
            vm_profiler().entry_begin(kind, name);
    }
    ~vm_profile_entry() {
        if (told_) [[unlikely]]
            vm_profiler().entry_end();
    }
    vm_profile_entry(const vm_profile_entry &) = delete;
    vm_profile_entry &operator=(const vm_profile_entry &) = delete;

private:
    bool told_; // recording may be switched inside the entry: the end matches the begin
};

// One server frame, likewise.
class vm_profile_frame {
public:
    vm_profile_frame() : told_(vm_profiler_detail::recording) {
        if (told_) [[unlikely]]
            vm_profiler().frame_begin();
    }
    ~vm_profile_frame() {
        if (told_) [[unlikely]]
            vm_profiler().frame_end();
    }
    vm_profile_frame(const vm_profile_frame &) = delete;
    vm_profile_frame &operator=(const vm_profile_frame &) = delete;

private:
    bool told_;
};
