// profile_recorder.h - what one profile holds while it records and after:
// every script function and host call seen, the call tree, the entries and
// the worst server frames, and the open/close events of the timeline.
//
// The recorder is fed by the guard's call and return hooks (on_lua_event)
// and by the VM's entry and frame table (vm_profiler.h). Its clock is the
// performance counter, less the calibrated cost of the profiler's own work
// at every event (profile_calibration.h); the thread's CPU clock, which
// costs a system call, is read only where an outermost entry or a frame
// begins and ends, and a function's CPU time is its wall time in that span
// scaled by the span's CPU share.
//
// Bounds: at most max_functions functions and max_nodes tree nodes (more
// are counted to the caller), max_events timeline events (the timeline
// then ends, the tables go on), max_anchored closures kept alive so that
// their addresses identify them. Pitfall: the recorder is the plug-in
// thread's; nothing here locks.
#pragma once

#include "vm/vm_profiler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace mapscript::profile {

constexpr size_t max_functions = 8192;
constexpr size_t max_nodes = 1 << 16;
constexpr size_t max_events = 1 << 21; // 16 MiB of timeline at most
constexpr int max_anchored = 8192;
constexpr size_t worst_frames_kept = 8;
constexpr size_t entries_kept_per_frame = 16;

enum class function_kind : uint8_t { script, host, library, entry, frame };

struct function_stats {
    std::string name;
    std::string file; // the script's file, "[C]" for functions of C
    int line = 0;
    function_kind kind = function_kind::script;
    uint64_t calls = 0;
    int64_t inclusive_ns = 0; // outermost calls only: recursion counts once
    int64_t exclusive_ns = 0;
    int64_t worst_ns = 0; // the longest single call, inclusive
    double inclusive_cpu_ns = 0;
    double exclusive_cpu_ns = 0;
    // The times as they were when the last CPU window closed, for the
    // share of the next one.
    int64_t window_inclusive_ns = 0;
    int64_t window_exclusive_ns = 0;
    int active = 0; // calls of it on the shadow stack
};

struct tree_node {
    int function = 0;
    int parent = -1;
    uint64_t calls = 0;
    int64_t inclusive_ns = 0;
    // The last child looked up: a loop calls the same function again and again.
    int last_child_function = -1;
    int last_child = -1;
};

// One entry run in a frame: the function record of the entry, its time.
struct frame_entry {
    int entry;
    int64_t wall_ns;
};

struct frame_record {
    uint64_t number = 0; // of the frames recorded, from 1
    int64_t wall_ns = 0;
    int64_t cpu_ns = 0;
    std::vector<frame_entry> entries;
    size_t more_entries = 0;
};

// Timeline: the open or close of a function record at a time (from the
// recorder's start), in one word: the timeline is written at every call and
// return, and half the memory is half its cost there. Times past
// max_at_ns (three days) end the timeline.
class timeline_event {
public:
    static constexpr int function_bits = 15; // records stay below max_functions + a few
    static constexpr int low_bits = function_bits + 1;
    static constexpr int64_t max_at_ns = (int64_t{1} << (64 - low_bits)) - 1;

    timeline_event(int64_t at_ns, int function, bool open)
        : word_((static_cast<uint64_t>(at_ns) << low_bits) | (static_cast<uint64_t>(function) << 1) |
                (open ? 1u : 0u)) {}
    int64_t at_ns() const { return static_cast<int64_t>(word_ >> low_bits); }
    int function() const { return static_cast<int>((word_ >> 1) & ((uint64_t{1} << function_bits) - 1)); }
    bool open() const { return (word_ & 1) != 0; }

private:
    uint64_t word_;
};

struct profile_data {
    std::vector<function_stats> functions;
    std::vector<tree_node> nodes; // node 0: the root, no function
    std::vector<timeline_event> events;
    bool events_truncated = false;
    std::vector<frame_record> worst_frames; // longest first
    uint64_t frames = 0;
    int64_t frames_wall_ns = 0;     // calibrated
    int64_t frames_raw_wall_ns = 0; // as the clock read, the profiler's cost in it
    int64_t frames_cpu_ns = 0;
    uint64_t lua_events = 0;
    double event_cost_ns = 0; // the calibration in force: what the profiler's clock reads miss, per event
    int64_t inside_ns = 0;    // the time of the profiler's dear events, read and taken out
    int64_t first_ns = 0, last_ns = 0;
};

class recorder {
public:
    explicit recorder(double event_cost_ns);
    ~recorder();
    recorder(const recorder &) = delete;
    recorder &operator=(const recorder &) = delete;

    // The state whose closures are anchored (nullptr for none: the
    // calibration's own state is anchored the same way).
    void attach(lua_State *L);
    void on_lua_event(lua_State *L, lua_Debug *ar);
    void entry_begin(vm_entry_kind kind, const char *name);
    void entry_end();
    void frame_begin();
    void frame_end();
    // Closes whatever is open, takes the anchors off; the data stays.
    void finish();

    const profile_data &data() const { return data_; }

private:
    struct shadow_frame {
        lua_State *L; // null for an entry or a frame: Lua's events never pop those
        int depth;
        int function;
        int node;
        int64_t start_ns;
        int64_t children_ns;
    };

    // The shadow stack: a flat array grown out of line, so that the push
    // and the pop of every event are a few instructions inlined into the
    // hook (a vector's push is a call of its own there).
    class shadow_stack {
    public:
        shadow_stack() : frames_(initial_depth) {}
        bool empty() const { return size_ == 0; }
        size_t size() const { return size_; }
        shadow_frame &back() { return frames_[size_ - 1]; }
        shadow_frame &operator[](size_t i) { return frames_[i]; }
        // False when it had to grow: the event is a dear one.
        bool push(const shadow_frame &frame) {
            bool room = size_ < frames_.size();
            if (!room) [[unlikely]]
                grow();
            frames_[size_++] = frame;
            return room;
        }
        void pop() { --size_; }

    private:
        static constexpr size_t initial_depth = 256;
        void grow();
        std::vector<shadow_frame> frames_;
        size_t size_ = 0;
    };

    int64_t raw_ns() const;
    int64_t now();
    struct seen_closure;
    int function_of(lua_State *L, lua_Debug *ar);
    int function_seen_first(lua_State *L, lua_Debug *ar, const void *closure, seen_closure &cached);
    int new_child_node(int parent, int function);
    int name_function(lua_State *L, lua_Debug *ar);
    int add_function(const std::string &key, function_stats stats);
    int child_node(int parent, int function);
    void push(lua_State *L, int depth, int function, int64_t at);
    void pop(int64_t at);
    void pop_above(size_t size, int64_t at);
    void pop_unreturned(lua_State *L, int depth, int64_t at);
    void pop_matching(lua_State *L, int depth, int64_t at);
    int pseudo_function(function_kind kind, const std::string &name);
    void end_span(bool last);
    void keep_frame(frame_record frame);
    void event(int function, bool open, int64_t at);
    void find_next_dear_event();

    profile_data data_;
    shadow_stack stack_;
    std::unordered_map<const void *, int> by_pointer_;
    std::unordered_map<std::string, int> by_key_;
    std::unordered_map<uint64_t, int> children_; // (parent node, function) -> node
    frame_record current_frame_;
    bool in_frame_ = false;
    // The running frame's start (frames do not nest): as the clock read, and
    // the thread's processor time.
    int64_t frame_raw_start_ns_ = 0, frame_cpu_start_ns_ = 0;
    int64_t cpu_read_cost_ns_ = 0; // taken out of every frame's processor time
    lua_State *anchored_in_ = nullptr;
    int anchored_ = 0;
    // The profiler's own cost so far, out of the clock: in 1/256 ns, so
    // that a cost of a fraction of a nanosecond an event adds up right.
    static constexpr int fixed_shift = 8;
    int64_t overhead_fixed_ = 0;
    int64_t last_now_ = 0;
    int64_t last_raw_ns_ = 0; // the clock as read at the last now()
    int last_entry_function_ = 0;
    bool dear_ = false; // the running event costs more than the calibration holds
    size_t next_dear_event_ = 0; // the index of the timeline's next dear event
    int64_t window_start_ns_ = 0, window_cpu_start_ns_ = 0;
    double ns_per_tick_;
    // Nanoseconds per tick in fixed point: 2^-24 of a nanosecond a tick is
    // far below any counter's resolution, and a tick of 100 ns (the
    // coarsest performance counter) still leaves the low product 2^55.
    static constexpr int tick_shift = 24;
    static constexpr uint64_t tick_low_mask = (uint64_t{1} << tick_shift) - 1;
    uint64_t tick_scale_ = 0;
    uint64_t origin_ticks_ = 0;
    int64_t cost_fixed_;
    // The closures seen last, by address: most calls find theirs here.
    struct seen_closure {
        const void *closure = nullptr;
        int function = 0;
    };
    static constexpr size_t seen_slots = 1024;
    seen_closure seen_[seen_slots];
    vm_entry_kind last_entry_kind_ = vm_entry_kind::load;
    std::string last_entry_name_ = "\x01"; // no entry's name
};

} // namespace mapscript::profile
