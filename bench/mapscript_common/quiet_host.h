// quiet_host.h - the host table the scripting benchmarks start from: a
// console and a command queue that swallow everything, so that printing
// never enters a measurement. Each benchmark fills the further slots it uses.
#pragma once

#include "mapscript.h"

namespace bench_host {

inline void quiet_printf(const char *, ...) {}
inline void no_command(const char *) {}

inline ms_host_table quiet_table() {
    ms_host_table table{};
    table.table_size = sizeof table;
    table.con_printf = quiet_printf;
    table.server_command = no_command;
    return table;
}

} // namespace bench_host
