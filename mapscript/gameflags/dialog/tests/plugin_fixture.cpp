// plugin_fixture.cpp - loading the built scripting plug-in for the dialog's
// end-to-end tests.
#include "plugin_fixture.h"

#include "os/module.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Static because record_printf is a plain function pointer with no object to write to. All
// fixtures therefore share this text, and each constructor empties it.
std::string loaded_plugin::console;

namespace {

// One call records at most 4095 characters; vsnprintf cuts the rest.
void record_printf(const char *fmt, ...) {
    char text[4096];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    loaded_plugin::console += text;
}

void ignore_command(const char *) {}

template <typename Fn>
Fn look_up(os::Module *module, const char *name) {
    return module ? reinterpret_cast<Fn>(os::module_symbol(module, name)) : nullptr;
}

} // namespace

loaded_plugin::loaded_plugin() {
    console.clear();
    module = os::module_load(NW_PLUGIN_DIR "/mapscript.so");
    auto give = look_up<decltype(&VM_GiveFuncPtrs)>(module, "VM_GiveFuncPtrs");
    table.table_size = sizeof table;
    table.con_printf = record_printf;
    table.server_command = ignore_command;
    // Returning here leaves legend_export null, which is what makes loaded() false.
    if (!give || !give(&table, &globals))
        return;
    get_flag_export = look_up<decltype(&VM_GetFlag)>(module, "VM_GetFlag");
    restore_export = look_up<decltype(&VM_Restore_Element)>(module, "VM_Restore_Element");
    // Looked up last, and only when the other two were found, so loaded() vouches for all three
    // exports.
    if (get_flag_export && restore_export)
        legend_export = look_up<decltype(&VM_Legend)>(module, "VM_Legend");
}

loaded_plugin::~loaded_plugin() { os::module_free(module); }

// Calls restore_export without a check, so loaded() must be true first. A name longer than the
// element's array is cut to fit.
void loaded_plugin::restore_flag(const char *name, int32_t value, int32_t expiration) const {
    vm_flag_element element{};
    std::snprintf(element.name, sizeof element.name, "%s", name);
    element.value = value;
    element.expiration = expiration;
    restore_export(VM_ELEMENT_FLAG, &element);
}
