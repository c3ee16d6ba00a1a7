// quiet_host.h - the host table the scripting benchmarks start from: a
// console and a command queue that swallow everything, so that printing
// never enters a measurement. Each benchmark fills the further slots it uses.
#pragma once

#include "mapscript.h"

#include <cstdarg>
#include <cstdio>

namespace bench_host {

inline void quiet_printf(const char *, ...) {}
inline void no_command(const char *) {}

// What counting_printf was given: the number of prints and the first text.
struct console_record {
    int prints;
    char first[256];
};
inline console_record console_seen{};

// A console that prints nothing either, but counts: a benchmark that sets
// its data up through a script checks that the console stayed empty (a
// script error prints there) before it times anything.
inline void counting_printf(const char *format, ...) {
    if (console_seen.prints++ == 0) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(console_seen.first, sizeof console_seen.first, format, args);
        va_end(args);
    }
}

inline ms_host_table quiet_table() {
    ms_host_table table{};
    table.table_size = sizeof table;
    table.con_printf = quiet_printf;
    table.server_command = no_command;
    return table;
}

} // namespace bench_host
