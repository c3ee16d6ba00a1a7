// legend_export.cpp - VM_Legend: the game flags dialog, from a library of its
// own that is loaded beside this plug-in on first use.
//
// The dialog's window toolkit never enters this plug-in: a game server that
// never calls VM_Legend never loads it. Every failure (library missing, no
// display) is a console line and the result 1; the host goes on.
#include "mapscript.h"

#include "gameflags/dialog/legend_table.h"
#include "gameflags/legend_store.h"
#include "vm/vm_state.h"

#include "os/module.h"
#include "os/module_path.h"

#include <string>

namespace {

constexpr const char *legend_library = "mapscript_legend";
constexpr const char *legend_export = "legend_show";
// Room for the library's reason when it shows no window.
constexpr int legend_message_size = 512;

// ---- loading the library

void report(const std::string &text) {
    if (vm.table_given && vm.host.con_printf)
        vm.host.con_printf("VM_Legend: %s\n", text.c_str());
}

std::string library_path() {
    std::string own = os::module_path_of(reinterpret_cast<const void *>(&VM_Legend));
    std::string folder = own.substr(0, own.find_last_of('/') + 1);
    return folder + legend_library + os::module_suffix;
}

// The library's entry, loaded once and kept; null (with `why`) when it
// cannot be loaded, in which case the next call tries again.
legend_show_fn legend_entry(std::string &why) {
    static legend_show_fn entry = nullptr;
    if (entry)
        return entry;
    std::string path = library_path();
    os::Module *module = os::module_load(path.c_str());
    if (!module) {
        why = "cannot load the game flags dialog " + path + ": " + os::module_error();
        return nullptr;
    }
    entry = reinterpret_cast<legend_show_fn>(os::module_symbol(module, legend_export));
    if (!entry) {
        why = path + " has no " + legend_export;
        os::module_free(module);
    }
    return entry;
}

} // namespace

extern "C" MAPSCRIPT_API int32_t VM_Legend(void) {
    std::string why;
    legend_show_fn show = legend_entry(why);
    if (!show) {
        report(why);
        return 1;
    }
    char message[legend_message_size] = {};
    if (!show(&legend_store(), message, legend_message_size))
        report(message);
    return 1;
}
