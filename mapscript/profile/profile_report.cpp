// profile_report.cpp - the profile as text, for the console, a file and an
// attached editor.
#include "profile/profile_output.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <numeric>

namespace mapscript::profile {

namespace {

// A double, so that dividing an int64_t count of nanoseconds gives the floating-point value that
// %f needs and keeps the fraction: 1,500,000 ns prints as 1.500 ms.
constexpr double ns_per_ms = 1e6;
constexpr double ns_per_us = 1e3;
// Longer names are cut in the table, so its columns stay aligned.
constexpr int name_width = 40;

// One call adds at most 511 characters: vsnprintf cuts what does not fit and still ends the line
// with a null. The arguments pass unchecked through the ellipsis, so each must have the type its
// format names; hence the callers cast uint64_t to unsigned long long for %llu.
void appendf(std::string &out, const char *format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// Entries and frames are left out because they wrap the functions they run. sums() uses the same
// test to split the records in two, so a new kind has to be placed on one side here.
bool measured(const function_stats &f) {
    return f.kind == function_kind::script || f.kind == function_kind::host || f.kind == function_kind::library;
}

// Only a script function has a line worth showing; library functions, like all other kinds but
// host, come out as "[C]".
std::string where(const function_stats &f) {
    if (f.kind != function_kind::script)
        return f.kind == function_kind::host ? "[host API]" : "[C]";
    return f.file + ":" + std::to_string(f.line);
}

// Sorts indices, not records: the data is const, and tree nodes and frame entries refer to
// functions by their position.
void function_table(std::string &out, const profile_data &data, size_t rows) {
    std::vector<int> order;
    for (size_t i = 0; i < data.functions.size(); ++i)
        if (measured(data.functions[i]))
            order.push_back(static_cast<int>(i));
    std::sort(order.begin(), order.end(), [&data](int a, int b) {
        return data.functions[a].exclusive_ns > data.functions[b].exclusive_ns;
    });
    appendf(out, "top functions by exclusive time (wall; CPU is the thread's, shared out by wall)\n");
    appendf(out, "%10s %10s %10s %9s %10s %10s  %-*s %s\n", "excl ms", "incl ms", "excl cpu", "calls", "mean us",
            "worst us", name_width, "function", "where");
    for (size_t r = 0; r < order.size() && r < rows; ++r) {
        const function_stats &f = data.functions[order[r]];
        // Stays 0 for a record without calls, which avoids a division by zero. 3,000,000 ns over 4
        // calls is 750,000 ns, printed as 750.00 us.
        double mean = f.calls ? static_cast<double>(f.inclusive_ns) / static_cast<double>(f.calls) : 0;
        // The name's format takes name_width twice, first as the padding, then as the cut, both
        // before the string itself.
        appendf(out, "%10.3f %10.3f %10.3f %9llu %10.2f %10.2f  %-*.*s %s\n", f.exclusive_ns / ns_per_ms,
                f.inclusive_ns / ns_per_ms, f.exclusive_cpu_ns / ns_per_ms, static_cast<unsigned long long>(f.calls),
                mean / ns_per_us, f.worst_ns / ns_per_us, name_width, name_width, f.name.c_str(), where(f).c_str());
    }
    // The test also keeps the unsigned subtraction from wrapping: 50 functions with 20 rows leave
    // 30, while 10 functions print no such line.
    if (order.size() > rows)
        appendf(out, "(%zu more functions)\n", order.size() - rows);
}

// Ranked by inclusive time, since an entry's exclusive time omits the functions it ran. Every
// entry is listed; the row limit does not apply here.
void entry_table(std::string &out, const profile_data &data) {
    appendf(out, "\nentries into script code\n%10s %10s %9s %10s %10s  %s\n", "wall ms", "cpu ms", "calls", "mean us",
            "worst us", "entry");
    std::vector<int> order;
    for (size_t i = 0; i < data.functions.size(); ++i)
        if (data.functions[i].kind == function_kind::entry)
            order.push_back(static_cast<int>(i));
    std::sort(order.begin(), order.end(), [&data](int a, int b) {
        return data.functions[a].inclusive_ns > data.functions[b].inclusive_ns;
    });
    for (int id : order) {
        const function_stats &f = data.functions[id];
        double mean = f.calls ? static_cast<double>(f.inclusive_ns) / static_cast<double>(f.calls) : 0;
        appendf(out, "%10.3f %10.3f %9llu %10.2f %10.2f  %s\n", f.inclusive_ns / ns_per_ms,
                f.inclusive_cpu_ns / ns_per_ms, static_cast<unsigned long long>(f.calls), mean / ns_per_us,
                f.worst_ns / ns_per_us, f.name.c_str());
    }
}

void frame_table(std::string &out, const profile_data &data) {
    appendf(out, "\nserver frames: %llu, %.3f ms of wall (%.3f ms as the clock read, the profiler's cost in it), "
                 "%.3f ms of CPU\n",
            static_cast<unsigned long long>(data.frames), data.frames_wall_ns / ns_per_ms,
            data.frames_raw_wall_ns / ns_per_ms, data.frames_cpu_ns / ns_per_ms);
    // The totals above are printed even when no frame was kept.
    if (data.worst_frames.empty())
        return;
    appendf(out, "worst frames\n");
    for (const frame_record &frame : data.worst_frames) {
        appendf(out, "  frame %llu: %.3f ms wall, %.3f ms CPU\n", static_cast<unsigned long long>(frame.number),
                frame.wall_ns / ns_per_ms, frame.cpu_ns / ns_per_ms);
        for (const frame_entry &e : frame.entries)
            appendf(out, "    %10.3f ms  %s\n", e.wall_ns / ns_per_ms, data.functions[e.entry].name.c_str());
        if (frame.more_entries)
            appendf(out, "    (%zu more entries)\n", frame.more_entries);
    }
}

// What the sums say: the exclusive times of everything recorded add up to
// the outermost spans' time (entries and frames count their own time
// between the functions they ran), and the frames' calibrated time against
// the clock's reading shows what the profiler's own cost was.
int64_t outermost_ns(const profile_data &data) {
    // Starts at 1 because node 0 is the root. Deeper nodes are skipped, as their time is already
    // inside their ancestor's: a 10 ms frame holding a 4 ms entry adds 10, not 14.
    int64_t total = 0;
    for (size_t i = 1; i < data.nodes.size(); ++i)
        if (data.nodes[i].parent == 0)
            total += data.nodes[i].inclusive_ns;
    return total;
}

void sums(std::string &out, const profile_data &data) {
    int64_t functions = 0, own = 0;
    // The conditional picks the variable itself, so each record's time goes into exactly one of
    // the two sums.
    for (const function_stats &f : data.functions)
        (measured(f) ? functions : own) += f.exclusive_ns;
    appendf(out,
            "\nsums: functions' exclusive time %.3f ms + entries' and frames' own %.3f ms = %.3f ms; "
            "outermost entries and frames %.3f ms\n",
            functions / ns_per_ms, own / ns_per_ms, (functions + own) / ns_per_ms, outermost_ns(data) / ns_per_ms);
}

} // namespace

// Only reads the data; rows limits the function table alone.
std::string text_report(const profile_data &data, size_t rows) {
    std::string out;
    appendf(out, "script profile: %.3f ms recorded, %llu call and return events, %.1f ns of the profiler's own per "
                 "event taken out%s\n\n",
            (data.last_ns - data.first_ns) / ns_per_ms, static_cast<unsigned long long>(data.lua_events),
            data.event_cost_ns, data.events_truncated ? "; the timeline was cut at its bound" : "");
    function_table(out, data, rows);
    entry_table(out, data);
    frame_table(out, data);
    sums(out, data);
    return out;
}

} // namespace mapscript::profile
