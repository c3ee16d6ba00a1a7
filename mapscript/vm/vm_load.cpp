// vm_load.cpp - the script loading pipeline: read, preprocess, compile, load
// and run the main body; and the file hooks of the host Lua library.
#include "vm/vm_load.h"

#include "hostlua.h"
#include "vm/host_slot.h"
#include "vm/vm_compile_cause.h"
#include "vm/vm_debugger.h"
#include "vm/vm_profiler.h"
#include "vm/vm_error.h"
#include "vm/vm_guard.h"
#include "vm/vm_script_loaders.h"
#include "vm/vm_state.h"

#include "os/contained_file.h"

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <lua.h>
}

namespace {

const char *const script_folder_format = "scripts/%s";
const char *const default_extension = ".lua";

// The buffers one load obtains; each is released exactly once.
struct load_buffers {
    char *text = nullptr;          // from the host's load_file
    char *preprocessed = nullptr;  // from lua_preprocessor
    char *chunk = nullptr;         // from lua_compile

    void release() {
        if (text && host_has(vm.host.free_file, "free_file"))
            vm.host.free_file(text);
        lua_free(preprocessed);
        lua_free(chunk);
        text = preprocessed = chunk = nullptr;
    }
};

// True when ".lua" belongs after `path`: its last component has no '.'. The
// first character is never examined.
bool needs_default_extension(const char *path, size_t length) {
    for (size_t i = length; i-- > 1;) {
        char c = path[i];
        if (c == '.')
            return false;
        if (c == '/' || c == '\\')
            return true;
    }
    return true;
}

// "scripts/<name>" plus the default extension when needed. False, with the
// buffer untouched past its end, when the path would not fit.
bool build_script_path(char (&path)[vm_path_size], const char *name) {
    int n = std::snprintf(path, sizeof path, script_folder_format, name);
    if (n < 0 || n >= vm_path_size)
        return false;
    size_t length = static_cast<size_t>(n);
    if (!needs_default_extension(path, length))
        return true;
    if (length + std::strlen(default_extension) >= sizeof path)
        return false;
    std::memcpy(path + length, default_extension, std::strlen(default_extension) + 1);
    return true;
}

// True when `name` names a file below scripts/: the host reads '\\' as '/',
// so it is judged that way.
bool name_stays_in_scripts(const char *name) {
    if (!name)
        return false;
    std::string relative(name);
    for (char &c : relative)
        if (c == '\\')
            c = '/';
    return os::contained_name(relative);
}

// The host's compiler reads the clock of no guard, and some of the parser's
// work grows with the square of the text (8 MiB of elseif would hold the
// server for many minutes). So the text is parsed once first, in pieces,
// as one entry under the runaway guard (vm_script_loaders.h): a script the
// guard stops there is refused as one that does not compile. An honest
// script pays a second parse, a few milliseconds for the largest levels.
bool parses_within_budget(lua_State *L, const char *name, const char *preprocessed) {
    char chunk_name[vm_path_size];
    std::snprintf(chunk_name, sizeof chunk_name, "@%s", name);
    bool stopped = false;
    {
        vm_entry_scope entry;
        int status = vm_load_text(L, preprocessed, std::strlen(preprocessed), chunk_name);
        stopped = status != 0 && vm_guard_stopped();
        if (stopped)
            vm_error(vm_severity::nonfatal, "cannot compile script \"%s\"\n", name);
        report_status(stopped ? status : 0, vm_severity::nonfatal);
        lua_pop(L, stopped ? 0 : 1); // the function, or the message of an error the compiler reports itself
    }
    return !stopped;
}

} // namespace

bool load_script(const char *name) {
    if (!name)
        name = "";
    char path[vm_path_size];
    if (!build_script_path(path, name)) {
        vm_error(vm_severity::nonfatal, "script name too long (%s)\n", name);
        return false;
    }
    if (!host_has(vm.host.load_file, "load_file"))
        return false;
    load_buffers buffers;
    buffers.text = static_cast<char *>(vm.host.load_file(path, nullptr));
    if (!buffers.text)
        return false;

    lua_State *L = vm.L;
    lua_preprocessor_define(L, "SERVERDLL", "");
    if (lua_preprocessor(L, buffers.text, &buffers.preprocessed) != 0 || !buffers.preprocessed) {
        buffers.release();
        vm_error(vm_severity::nonfatal, "cannot preprocess script \"%s\"\n", name);
        return false;
    }
    if (!parses_within_budget(L, name, buffers.preprocessed)) {
        buffers.release();
        return false;
    }
    size_t size = lua_compile(L, buffers.preprocessed, &buffers.chunk, 1);
    if (size == 0) {
        // The name fitted the longer path above, so "@name" fits too.
        char cause[vm_error_size];
        std::snprintf(path, sizeof path, "@%s", name);
        compile_cause(L, buffers.text, buffers.preprocessed, path, cause, sizeof cause);
        buffers.release();
        vm_error(vm_severity::nonfatal, "cannot compile script \"%s\"\n", name);
        if (cause[0] != '\0' && vm.host.con_printf)
            vm.host.con_printf("%s\n", cause);
        return false;
    }

    // "@name": Lua then names the script by its name and line in messages.
    // The name fitted the longer path above, so it fits here.
    char chunk_name[vm_path_size];
    std::snprintf(chunk_name, sizeof chunk_name, "@%s", name);
    // With a debugger listening, included code may get lines of its own.
    std::string relined;
    const char *chunk = buffers.chunk;
    if (vm_debugger().script_loaded(chunk_name, path, buffers.text, buffers.preprocessed, buffers.chunk, size,
                                        relined)) {
        chunk = relined.data();
        size = relined.size();
    }
    int status = luaL_loadbinary(L, chunk, size, chunk_name);
    if (status == 0) {
        vm_profile_entry entry(vm_entry_kind::load, name);
        status = vm_pcall(L, 0, 0);
    }
    report_status(status != 0 ? 1 : 0, vm_severity::fatal);
    buffers.release();
    return true;
}

void *script_open_hook(const char *name, int32_t *length) {
    if (!vm.host.load_file)
        return nullptr;
    // Refused here as well as by the host: an engine's loader may take "..",
    // an absolute path or a drive, and a script names files, never places.
    if (!name_stays_in_scripts(name)) {
        if (vm.host.con_printf)
            vm.host.con_printf("script file \"%s\" refused: a name below scripts/ has no \"..\", no leading '/' "
                               "and no drive\n",
                               name ? name : "(null)");
        return nullptr;
    }
    char path[vm_path_size];
    int n = std::snprintf(path, sizeof path, script_folder_format, name);
    if (n < 0 || n >= vm_path_size)
        return nullptr;
    return vm.host.load_file(path, length);
}

void script_close_hook(void *buffer) {
    if (buffer && vm.host.free_file)
        vm.host.free_file(buffer);
}
