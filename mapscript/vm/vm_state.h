// vm_state.h - the module-wide state of the scripting VM.
//
// One instance per process, created when the library is loaded. Every part of
// the VM reaches the host only through `vm.host` (its copy of the host's
// table) and `vm.globals` (the host's record, read in place).
#pragma once

#include "mapscript.h"

struct lua_State;

// Fixed sizes the VM's behaviour depends on.
constexpr int vm_path_size = 260;          // script path, then the chunk name
constexpr int vm_execute_size = 8192;      // chunk composed by VM_Execute
constexpr int vm_error_size = 2048;        // one formatted VM error
constexpr int vm_msgbox_size = 8192;       // the "msgbox" command line
constexpr int vm_periodic_name_size = 256; // periodic timer's function name

struct vm_state {
    lua_State *L = nullptr;
    bool created = false;     // Lua state exists and the script API is registered
    bool table_given = false; // VM_GiveFuncPtrs accepted a table
    bool thinking = false;    // VM_Think is running
    ms_host_table host{};
    ms_globals *globals = nullptr;

    // Periodic timer: runs `periodic_name` every `periodic_interval` seconds.
    char periodic_name[vm_periodic_name_size] = {};
    float periodic_interval = 1.0f;
    float periodic_last = 0.0f;

    char execute_buffer[vm_execute_size] = {};
    char msgbox_buffer[vm_msgbox_size] = {};
};

extern vm_state vm;

// Host time in seconds; 0 when the host gave no globals record.
float vm_time();

// Process attach and detach of the library (the shared library's load and
// unload hooks call these; tests call them directly).
void vm_process_attach();
void vm_process_detach();
