// plugin_fixture.h - the built scripting plug-in, loaded by path as the game
// server loads it, with a host table whose console the tests read.
#pragma once

#include "mapscript.h"

#include <string>

namespace os {
struct Module;
}

class loaded_plugin {
public:
    loaded_plugin();  // loads plugins/mapscript.so and gives it the table
    ~loaded_plugin(); // unloads it
    loaded_plugin(const loaded_plugin &) = delete;
    loaded_plugin &operator=(const loaded_plugin &) = delete;

    bool loaded() const { return legend_export != nullptr; }
    int32_t legend() const { return legend_export(); }
    int32_t flag(const char *name) const { return get_flag_export(name); }
    // Adds a flag the way a restore does.
    void restore_flag(const char *name, int32_t value, int32_t expiration) const;

    static std::string console; // everything con_printf printed

private:
    os::Module *module = nullptr;
    ms_host_table table{};
    ms_globals globals{};
    decltype(&VM_Legend) legend_export = nullptr;
    decltype(&VM_GetFlag) get_flag_export = nullptr;
    decltype(&VM_Restore_Element) restore_export = nullptr;
};
