// profile_recorder.cpp - the shadow call stack kept from Lua's call and
// return events, and the tables it fills.
//
// Lua reports no return for a function that an error unwinds, and a tail
// call replaces its caller without one. So every frame of the shadow stack
// remembers its thread and its depth there (the lua_Debug's call index):
// a call at depth d first closes what stood at d or deeper on that thread,
// a return at depth d closes everything above the frame it matches, and a
// return that matches none (a tail call's, or a coroutine's after its
// resume returned) is dropped. Entries and frames are frames of the stack
// too, but no Lua event closes them: only their own end.
#include "profile/profile_recorder.h"

#include "binder/binder_overloads.h"
#include "vm/vm_debugger.h"

#include "os/perf_counter.h"
#include "os/tick_counter.h"
#include "os/thread_cpu_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace mapscript::profile {

namespace {


// The registry key of the table that keeps seen closures alive while the
// profile records: a closure's address names it only while it cannot be
// freed and the address given to another function.
constexpr char anchor_key[] = "nightwell.profile.anchors";

// The thread's processor time is read at most this often (a reading is a
// system call of some hundred nanoseconds, more than many entries last):
// the functions that ran since the last reading share the time it found.
constexpr int64_t cpu_window_ns = 1'000'000;

constexpr int cpu_read_samples = 8;

// The system's smallest page: a timeline event that starts one touches it first.
constexpr uintptr_t page_size = 4096;

const char *entry_label(vm_entry_kind kind) {
    switch (kind) {
    case vm_entry_kind::load:
        return "load";
    case vm_entry_kind::call:
        return "call";
    case vm_entry_kind::execute:
        return "execute";
    case vm_entry_kind::timer:
        return "timer";
    case vm_entry_kind::delayed:
        return "delayed firing";
    case vm_entry_kind::periodic:
        return "periodic timer";
    }
    return "entry";
}

// Runs under lua_pcall, the closure its argument: the anchor's table may
// need memory, and a memory error raised in a hook outside a protected call
// would end the script's entry with the profiler's fault.
int anchor_function(lua_State *L) {
    lua_getfield(L, LUA_REGISTRYINDEX, anchor_key);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, anchor_key);
    }
    lua_pushvalue(L, 1);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    return 0;
}

// Globals looked at for the name of a function Lua names none for (one the
// host or a library function called): a level's script has some hundred.
constexpr int max_globals_searched = 4096;

// The name of the global holding the function at the top of L's stack, or
// null. A raw walk: no metamethod runs inside the hook. The text lives as
// long as the global's key, long enough to be copied.
const char *global_name_of_top(lua_State *L) {
    lua_pushnil(L);
    for (int searched = 0; lua_next(L, LUA_GLOBALSINDEX) != 0; ++searched) {
        bool same = lua_rawequal(L, -1, -3) != 0 && lua_type(L, -2) == LUA_TSTRING;
        lua_pop(L, 1);
        if (same || searched + 1 >= max_globals_searched) {
            const char *found = same ? lua_tostring(L, -1) : nullptr;
            lua_pop(L, 1);
            return found;
        }
    }
    return nullptr;
}

} // namespace

recorder::recorder(double event_cost_ns)
    : ns_per_tick_(os::tick_ns_per_tick()), cost_fixed_(static_cast<int64_t>(event_cost_ns * (1 << fixed_shift))) {
    tick_scale_ = static_cast<uint64_t>(std::llround(ns_per_tick_ * static_cast<double>(uint64_t{1} << tick_shift)));
    origin_ticks_ = os::tick_count();
    data_.event_cost_ns = event_cost_ns;
    data_.functions.reserve(256);
    data_.nodes.reserve(1024);
    data_.nodes.push_back(tree_node{});
    data_.events.reserve(1 << 16);
    find_next_dear_event();
    last_now_ = raw_ns();
    data_.first_ns = last_now_;
    data_.last_ns = last_now_;
    window_start_ns_ = last_now_;
    window_cpu_start_ns_ = os::thread_cpu_ns();
    // What one reading of the processor clock adds to the time it reads:
    // the least of a few pairs read back to back.
    cpu_read_cost_ns_ = INT64_MAX;
    for (int i = 0; i < cpu_read_samples; ++i) {
        int64_t first = os::thread_cpu_ns();
        cpu_read_cost_ns_ = std::min(cpu_read_cost_ns_, os::thread_cpu_ns() - first);
    }
}

// From the recorder's first tick, in integers: the tick counter's reading
// comes late (tens of cycles), and what waits for it waits less in two
// multiplications than in a conversion to floating point and back. Split
// so that neither product overflows for centuries of ticks.
int64_t recorder::raw_ns() const {
    uint64_t ticks = os::tick_count() - origin_ticks_;
    uint64_t high = (ticks >> tick_shift) * tick_scale_;
    uint64_t low = ((ticks & tick_low_mask) * tick_scale_) >> tick_shift;
    return static_cast<int64_t>(high + low);
}

// Not finish(): the Lua state may be gone by now; the owner finishes first.
recorder::~recorder() = default;

void recorder::attach(lua_State *L) { anchored_in_ = L; }

int64_t recorder::now() {
    last_raw_ns_ = raw_ns();
    int64_t t = last_raw_ns_ - (overhead_fixed_ >> fixed_shift);
    // The calibration is a mean: a clock read sooner than it allows would
    // run back. The timeline may not.
    if (t < last_now_)
        t = last_now_;
    last_now_ = t;
    return t;
}

[[gnu::always_inline]] inline void recorder::event(int function, bool open, int64_t at) {
    auto &events = data_.events;
    if (events.size() == next_dear_event_ || at > timeline_event::max_at_ns) [[unlikely]] {
        if (data_.events_truncated || events.size() >= max_events || at > timeline_event::max_at_ns) {
            next_dear_event_ = events.size();
            data_.events_truncated = true;
            return;
        }
        dear_ = true;
        events.push_back(timeline_event{at, function, open});
        find_next_dear_event();
        return;
    }
    events.push_back(timeline_event{at, function, open});
}

// The next event that starts a page of the timeline or grows it: the
// kernel's or the copy's time is then the profiler's. Past the bound, none
// is written any more.
void recorder::find_next_dear_event() {
    auto &events = data_.events;
    if (events.size() >= max_events) {
        next_dear_event_ = events.size();
        return;
    }
    uintptr_t next = reinterpret_cast<uintptr_t>(events.data() + events.size());
    size_t to_page = ((page_size - (next & (page_size - 1))) & (page_size - 1)) / sizeof(timeline_event);
    next_dear_event_ = std::min({events.size() + to_page, events.capacity(), max_events});
}

int recorder::add_function(const std::string &key, function_stats stats) {
    auto found = by_key_.find(key);
    if (found != by_key_.end())
        return found->second;
    if (data_.functions.size() >= max_functions) {
        auto other = by_key_.find("\x01other");
        if (other != by_key_.end())
            return other->second;
        stats = function_stats{};
        stats.name = "(other functions)";
        stats.file = "";
        stats.kind = function_kind::library;
        by_key_.emplace("\x01other", static_cast<int>(data_.functions.size()));
        data_.functions.push_back(std::move(stats));
        return static_cast<int>(data_.functions.size()) - 1;
    }
    by_key_.emplace(key, static_cast<int>(data_.functions.size()));
    data_.functions.push_back(std::move(stats));
    return static_cast<int>(data_.functions.size()) - 1;
}

int recorder::pseudo_function(function_kind kind, const std::string &name) {
    function_stats stats;
    stats.name = name;
    stats.kind = kind;
    return add_function(std::string(kind == function_kind::frame ? "\x02" : "\x03") + name, std::move(stats));
}

// The first sight of a closure: what it is called, where it stands. The
// function is at the top of L's stack.
int recorder::name_function(lua_State *L, lua_Debug *ar) {
    lua_getinfo(L, "Sn", ar);
    function_stats stats;
    char key[512];
    if (const char *bound = binder::bound_name(L, -1)) {
        stats.name = bound;
        stats.file = "[C]";
        stats.kind = function_kind::host;
        std::snprintf(key, sizeof key, "h%s", bound);
    } else if (*ar->what == 'C') {
        // Lua names no C function run as a metamethod or from C.
        stats.name = ar->name ? ar->name : "? (C)";
        stats.file = "[C]";
        stats.kind = function_kind::library;
        std::snprintf(key, sizeof key, "c%p", lua_topointer(L, -1));
    } else {
        const vm_debugger_hooks &debugger = vm_debugger();
        stats.file = ar->short_src;
        stats.line = debugger.shown_line(ar->source, ar->linedefined);
        if (*ar->what == 'm')
            stats.name = "main chunk";
        else if (ar->name && std::strcmp(ar->name, "?") != 0) // "?": called by a key Lua cannot name
            stats.name = ar->name;
        else if (const char *global = global_name_of_top(L))
            stats.name = global;
        else {
            char where[300];
            std::snprintf(where, sizeof where, "function <%s:%d>", ar->short_src, stats.line);
            stats.name = where;
        }
        // One record per function of the source, however many closures of it.
        std::snprintf(key, sizeof key, "l%s:%d", ar->source, ar->linedefined);
    }
    return add_function(key, std::move(stats));
}

// The function of the event, from the closure's address once it has been
// seen and anchored; named (and anchored, while there is room) otherwise.
// Inlined into the hook, as the other steps of every event: a call each
// would be a good part of an event's cost.
[[gnu::always_inline]] inline int recorder::function_of(lua_State *L, lua_Debug *ar) {
    lua_getinfo(L, "f", ar);
    const void *closure = lua_topointer(L, -1);
    // Closures are allocated on 8-byte boundaries at least.
    seen_closure &cached = seen_[(reinterpret_cast<uintptr_t>(closure) >> 3) % seen_slots];
    // Left on the stack: Lua puts the stack back as it was when the hook
    // returns, and a pop would be another call into the library.
    if (cached.closure == closure) [[likely]]
        return cached.function;
    return function_seen_first(L, ar, closure, cached);
}

// Not in the last-seen table: from the table of all, or named and anchored.
[[gnu::noinline]] int recorder::function_seen_first(lua_State *L, lua_Debug *ar, const void *closure,
                                                    seen_closure &cached) {
    auto found = by_pointer_.find(closure);
    if (found != by_pointer_.end()) {
        lua_pop(L, 1);
        cached = seen_closure{closure, found->second};
        return found->second;
    }
    int id = name_function(L, ar);
    dear_ = true;
    if (anchored_ < max_anchored && anchored_in_) {
        // The anchors live in the state that owns the closure's memory;
        // coroutines share their main state's registry.
        lua_pushcfunction(L, anchor_function);
        lua_insert(L, -2);
        if (lua_pcall(L, 1, 0, 0) == 0) {
            by_pointer_.emplace(closure, id);
            cached = seen_closure{closure, id};
            ++anchored_;
        } else {
            lua_pop(L, 1); // not anchored: named again at its next call
        }
        return id;
    }
    lua_pop(L, 1);
    return id;
}

[[gnu::always_inline]] inline int recorder::child_node(int parent, int function) {
    tree_node &p = data_.nodes[parent];
    if (p.last_child_function == function) [[likely]]
        return p.last_child;
    return new_child_node(parent, function);
}

[[gnu::noinline]] int recorder::new_child_node(int parent, int function) {
    uint64_t key = (static_cast<uint64_t>(parent) << 32) | static_cast<uint32_t>(function);
    int child = parent; // past the bound: counted to the caller
    auto found = children_.find(key);
    if (found != children_.end()) {
        child = found->second;
    } else if (data_.nodes.size() < max_nodes) {
        tree_node node;
        node.function = function;
        node.parent = parent;
        child = static_cast<int>(data_.nodes.size());
        data_.nodes.push_back(node);
        dear_ = true;
        children_.emplace(key, child);
    }
    data_.nodes[parent].last_child_function = function;
    data_.nodes[parent].last_child = child;
    return child;
}

[[gnu::always_inline]] inline void recorder::push(lua_State *L, int depth, int function, int64_t at) {
    int parent = stack_.empty() ? 0 : stack_.back().node;
    int node = child_node(parent, function);
    data_.nodes[node].calls++;
    function_stats &f = data_.functions[function];
    f.calls++;
    f.active++;
    if (!stack_.push(shadow_frame{L, depth, function, node, at, 0})) [[unlikely]]
        dear_ = true;
    event(function, true, at);
}

[[gnu::always_inline]] inline void recorder::pop(int64_t at) {
    const shadow_frame top = stack_.back();
    stack_.pop();
    int64_t inclusive = at - top.start_ns;
    int64_t exclusive = inclusive - top.children_ns;
    function_stats &f = data_.functions[top.function];
    if (--f.active == 0)
        f.inclusive_ns += inclusive;
    f.exclusive_ns += exclusive;
    f.worst_ns = std::max(f.worst_ns, inclusive);
    if (top.node != (stack_.empty() ? 0 : stack_.back().node))
        data_.nodes[top.node].inclusive_ns += inclusive;
    if (!stack_.empty())
        stack_.back().children_ns += inclusive;
    event(top.function, false, at);
    data_.last_ns = at;
}

[[gnu::noinline]] void recorder::shadow_stack::grow() { frames_.resize(frames_.size() * 2); }

void recorder::pop_above(size_t size, int64_t at) {
    while (stack_.size() > size)
        pop(at);
}

// A call where frames of its thread stand at its depth or deeper: they
// were left by an error or replaced by a tail call, and end now.
[[gnu::noinline]] void recorder::pop_unreturned(lua_State *L, int depth, int64_t at) {
    while (!stack_.empty() && stack_.back().L == L && stack_.back().depth >= depth)
        pop(at);
}

// A return that does not match the top: the frames above its own go with
// it, and one that matches none is dropped.
[[gnu::noinline]] void recorder::pop_matching(lua_State *L, int depth, int64_t at) {
    for (size_t i = stack_.size(); i-- > 0;) {
        const shadow_frame &f = stack_[i];
        if (!f.L)
            break; // an entry's or a frame's: Lua's events stop here
        if (f.L == L && f.depth == depth) {
            pop_above(i, at);
            break;
        }
    }
}

void recorder::on_lua_event(lua_State *L, lua_Debug *ar) {
    data_.lua_events++;
    int64_t at = now();
    int depth = ar->i_ci;
    // Most events are a call on top of the running frame, or the return
    // of the top one.
    if (ar->event == LUA_HOOKCALL) {
        if (!stack_.empty() && stack_.back().L == L && stack_.back().depth >= depth) [[unlikely]]
            pop_unreturned(L, depth, at);
        int function = function_of(L, ar);
        push(L, depth, function, at);
    } else if (!stack_.empty() && stack_.back().L == L && stack_.back().depth == depth) [[likely]] {
        pop(at);
    } else {
        pop_matching(L, depth, at);
    }
    // The profiler's own time, out of the clock from here on: the
    // calibrated cost of an event, and for a rare dear one (a function seen
    // the first time, a table grown, a page of the timeline first touched)
    // its time from the clock read above to here as well, read again.
    overhead_fixed_ += cost_fixed_;
    if (dear_) [[unlikely]] {
        int64_t inside = raw_ns() - last_raw_ns_;
        data_.inside_ns += inside;
        overhead_fixed_ += inside << fixed_shift;
        dear_ = false;
    }
}

void recorder::entry_begin(vm_entry_kind kind, const char *name) {
    int64_t at = now();
    // The host calls the same few functions frame after frame: the last
    // entry's record is tried before any text is made.
    if (!name)
        name = "";
    if (kind != last_entry_kind_ || last_entry_name_ != name) {
        std::string label = entry_label(kind);
        if (*name) {
            label += ' ';
            label += name;
        }
        last_entry_kind_ = kind;
        last_entry_name_ = name;
        last_entry_function_ = pseudo_function(function_kind::entry, label);
    }
    push(nullptr, -1, last_entry_function_, at);
}

void recorder::entry_end() {
    // The innermost entry: its Lua frames an error may have left open go first.
    for (size_t i = stack_.size(); i-- > 0;) {
        if (stack_[i].L || data_.functions[stack_[i].function].kind != function_kind::entry)
            continue;
        int64_t at = now();
        int function = stack_[i].function;
        int64_t start = stack_[i].start_ns;
        pop_above(i, at);
        if (in_frame_ && current_frame_.entries.size() < entries_kept_per_frame)
            current_frame_.entries.push_back(frame_entry{function, at - start});
        else if (in_frame_)
            current_frame_.more_entries++;
        if (stack_.empty())
            end_span(false);
        return;
    }
}

void recorder::frame_begin() {
    // The processor clock first: its system call is not the frame's time.
    frame_cpu_start_ns_ = os::thread_cpu_ns();
    int64_t at = now();
    int function = pseudo_function(function_kind::frame, "server frame");
    push(nullptr, -1, function, at);
    frame_raw_start_ns_ = last_raw_ns_;
    current_frame_ = frame_record{};
    in_frame_ = true;
}

void recorder::frame_end() {
    for (size_t i = stack_.size(); i-- > 0;) {
        if (stack_[i].L || data_.functions[stack_[i].function].kind != function_kind::frame)
            continue;
        int64_t at = now();
        shadow_frame frame = stack_[i];
        pop_above(i, at);
        current_frame_.number = ++data_.frames;
        current_frame_.wall_ns = at - frame.start_ns;
        current_frame_.cpu_ns = std::max<int64_t>(0, os::thread_cpu_ns() - frame_cpu_start_ns_ - cpu_read_cost_ns_);
        data_.frames_wall_ns += current_frame_.wall_ns;
        data_.frames_raw_wall_ns += last_raw_ns_ - frame_raw_start_ns_;
        data_.frames_cpu_ns += current_frame_.cpu_ns;
        keep_frame(std::move(current_frame_));
        in_frame_ = false;
        if (stack_.empty())
            end_span(false);
        return;
    }
}

void recorder::keep_frame(frame_record frame) {
    auto &kept = data_.worst_frames;
    auto at = std::find_if(kept.begin(), kept.end(),
                           [&frame](const frame_record &k) { return k.wall_ns < frame.wall_ns; });
    if (at == kept.end() && kept.size() >= worst_frames_kept)
        return;
    kept.insert(at, std::move(frame));
    if (kept.size() > worst_frames_kept)
        kept.pop_back();
}

// The outermost entry or frame ended: once the window is long enough (or
// the profile ends), the functions that ran in it get their share of its
// processor time.
void recorder::end_span(bool last) {
    int64_t wall = data_.last_ns - window_start_ns_;
    if (wall < cpu_window_ns && !last)
        return;
    int64_t cpu_now = os::thread_cpu_ns();
    int64_t cpu = cpu_now - window_cpu_start_ns_;
    window_start_ns_ = data_.last_ns;
    window_cpu_start_ns_ = cpu_now;
    double share = wall > 0 ? static_cast<double>(cpu) / static_cast<double>(wall) : 1.0;
    share = std::clamp(share, 0.0, 1.0);
    // A walk of every function, at most once a window: cheaper than
    // listing the ones that ran at every return.
    for (function_stats &f : data_.functions) {
        f.inclusive_cpu_ns += static_cast<double>(f.inclusive_ns - f.window_inclusive_ns) * share;
        f.exclusive_cpu_ns += static_cast<double>(f.exclusive_ns - f.window_exclusive_ns) * share;
        f.window_inclusive_ns = f.inclusive_ns;
        f.window_exclusive_ns = f.exclusive_ns;
    }
}

void recorder::finish() {
    if (!stack_.empty())
        pop_above(0, now());
    end_span(true);
    in_frame_ = false;
    if (anchored_in_ && anchored_ > 0) {
        lua_pushnil(anchored_in_);
        lua_setfield(anchored_in_, LUA_REGISTRYINDEX, anchor_key);
    }
    anchored_ = 0;
    by_pointer_.clear();
    anchored_in_ = nullptr;
}

} // namespace mapscript::profile
