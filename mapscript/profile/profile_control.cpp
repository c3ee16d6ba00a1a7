// profile_control.cpp - the profiler's table for the VM, the operator's
// switch, and where a stopped profile goes.
#include "profile/profiler.h"

#include "profile/profile_calibration.h"
#include "profile/profile_output.h"
#include "profile/profile_recorder.h"
#include "vm/vm_guard.h"
#include "vm/vm_profiler.h"
#include "vm/vm_settings.h"
#include "vm/vm_state.h"

#include "os/file_ops.h"

#include <memory>

extern "C" {
#include <lua.h>
}

namespace mapscript::profile {

namespace {

// The profile recording, or the last one; null before the first.
std::unique_ptr<recorder> &profile() {
    static auto *kept = new std::unique_ptr<recorder>;
    return *kept;
}

bool is_recording = false;
// The recording profile, for the hook: read at every call and return.
recorder *hooked = nullptr;

void on_event(lua_State *L, lua_Debug *ar) {
    if (ar->event == LUA_HOOKCOUNT) [[unlikely]] {
        vm_guard_other_event(L, ar); // a stop landing while the hook is ours alone
        return;
    }
    hooked->on_lua_event(L, ar);
}

void begin_entry(vm_entry_kind kind, const char *name) { profile()->entry_begin(kind, name); }
void end_entry() { profile()->entry_end(); }
void begin_frame() { profile()->frame_begin(); }
void end_frame() { profile()->frame_end(); }

void print(const char *text) {
    if (vm.host.con_printf)
        vm.host.con_printf("%s", text);
}

// The operator's place for the files, as last seen at a poll: the plug-in
// may be unloaded after the host's records have gone.
std::string &file_base() {
    static auto *kept = new std::string;
    return *kept;
}

// The operator's place for the files, else the console; once a profile stops.
void hand_over() {
    const std::string &base = file_base();
    if (base.empty()) {
        // con_printf formats into a bounded buffer: one line at a time.
        std::string text = report();
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            print(text.substr(at, end - at).c_str());
            at = end;
        }
        return;
    }
    std::string error;
    if (!write_files(base, error)) {
        print(("profile: cannot write " + error + "\n").c_str());
        return;
    }
    print(("profile: written to " + base + ".txt, " + base + ".json and " + base + ".svg\n").c_str());
}

void poll() {
    file_base() = vm_profile_file();
    bool wanted = vm_profile_wanted();
    if (wanted == is_recording)
        return;
    if (wanted) {
        if (start())
            print("profile: recording\n");
        return;
    }
    stop();
    hand_over();
}

// At unload the host may have gone already (a process that ends unloads
// the plug-in after the host's own objects): the files are written to the
// place last seen, and nothing is printed.
void shutdown() {
    if (!is_recording)
        return;
    stop();
    std::string error;
    if (!file_base().empty())
        write_files(file_base(), error);
}

const vm_profiler_hooks table = {poll, begin_entry, end_entry, begin_frame, end_frame, shutdown};

// Registered before any export can run, as the debugger's is.
const bool registered = [] {
    vm_set_profiler(&table);
    return true;
}();

void set_hook(bool on) {
    vm_guard_set_event_hook(vm_hook_profiler, on ? on_event : nullptr, on ? LUA_MASKCALL | LUA_MASKRET : 0);
}

// Measured at the first start of a process: the hook's path is the same
// for every state.
double event_cost(lua_State *L) {
    static const double cost = measure_event_cost(L, event_route{hooked, set_hook});
    return cost;
}

} // namespace

bool start() {
    if (is_recording || !vm.L)
        return false;
    double cost = event_cost(vm.L);
    profile() = std::make_unique<recorder>(cost);
    profile()->attach(vm.L);
    hooked = profile().get();
    is_recording = true;
    vm_set_profiling(true);
    set_hook(true);
    return true;
}

void stop() {
    if (!is_recording)
        return;
    set_hook(false);
    vm_set_profiling(false);
    is_recording = false;
    profile()->finish();
}

bool recording() { return is_recording; }

const profile_data *figures() { return profile() ? &profile()->data() : nullptr; }

std::string report() { return profile() ? text_report(profile()->data()) : std::string(); }

std::string viewer_file() { return profile() ? viewer_json(profile()->data()) : std::string(); }

std::string flame_graph() { return profile() ? flame_svg(profile()->data()) : std::string(); }

bool write_files(const std::string &base, std::string &error) {
    if (!profile()) {
        error = base + ".txt (no profile was recorded)";
        return false;
    }
    const profile_data &data = profile()->data();
    const std::pair<const char *, std::string> files[] = {
        {".txt", text_report(data, every_row)}, {".json", viewer_json(data)}, {".svg", flame_svg(data)}};
    for (const auto &[extension, text] : files) {
        if (!os::write_whole_file(base + extension, text)) {
            error = base + extension;
            return false;
        }
    }
    return true;
}

} // namespace mapscript::profile
