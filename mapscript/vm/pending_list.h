// pending_list.h - a list of pending records (one-shot timers, delayed
// firings) that come due against the host's clock.
//
// The list runs from the newest record to the oldest. A walk runs every record
// whose due time has been reached, newest first, and removes it after its
// run. Its run may re-enter the VM:
//   - records added meanwhile go to the head, behind the walk's position, so
//     they wait for the next walk even when already due;
//   - a drop of the whole list (a script load or a restore started from
//     inside the run) ends the walk: the records it would have visited are
//     gone;
//   - a walk started from inside a run returns at once, so no record runs
//     twice and no record is freed while its run is still going.
// The run gets its own copy of the record, which stays valid whatever the
// run does to the list.
//
// Beside the records the list keeps a bound on their earliest due time, so
// that a walk which cannot run anything costs one comparison instead of a
// visit of every record. The bound is never later than the earliest due time
// (it may be earlier): every insert lowers it, a drop empties it, and a walk
// that visits the whole list sets it to the earliest record left. A NaN due
// time never compares greater than the clock, so such a record is due at
// every walk: it holds the bound at minus infinity.
//
// Every record is charged to the script memory budget while it is in the list
// (vm_memory.h): push_front may refuse a new one inside an entry, and every
// way a record leaves (its run, a drop) gives its charge back.
#pragma once

#include "vm/list_element.h"
#include "vm/vm_memory.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>

template <typename Record>
class pending_list {
public:
    pending_list() = default;
    ~pending_list() { vm_memory_release(records.size() * record_bytes); }
    pending_list(const pending_list &) = delete; // one charge per record
    pending_list &operator=(const pending_list &) = delete;

    void push_front(const Record &record) {
        vm_memory_hold charge(record_bytes);
        records.push_front(record);
        charge.keep();
        lower_bound(earliest, record.due);
        lower_bound(added_in_walk, record.due);
    }

    // Frees every record without running it.
    void drop() {
        vm_memory_release(records.size() * record_bytes);
        records.clear();
        ++generation;
        earliest = no_due_time;
        added_in_walk = no_due_time;
    }

    // Never later than the earliest due time of a record in the list;
    // infinity when the list is empty.
    float earliest_due() const { return earliest; }

    int32_t count() const { return static_cast<int32_t>(records.size()); }

    // The record `number` places after the head (0 or below: the head);
    // null when the list ends first.
    const Record *at(int32_t number) const { return list_element(records, number); }

    // Runs `run(record)` for every record with due time <= now(), head first.
    // now() is read per record, as the host's clock is read in place.
    // Nothing runs while the clock is before the earliest due time: the walk
    // is skipped, and the clock is only read again after a run.
    template <typename Now, typename Run>
    void run_due(Now now, Run run) {
        if (walking || earliest > now())
            return;
        walk_scope scope(walking);
        const uint64_t start = generation;
        added_in_walk = no_due_time;
        float kept = no_due_time; // earliest record the walk leaves in place
        for (auto it = records.begin(); it != records.end();) {
            if (it->due > now()) {
                lower_bound(kept, it->due);
                ++it;
                continue;
            }
            auto next = std::next(it);
            Record copy = *it;
            run(copy);
            if (generation != start)
                return; // dropped: the bound now covers what came after
            records.erase(it);
            vm_memory_release(record_bytes);
            it = next;
        }
        // Every record is either one the walk kept or one a run added.
        earliest = kept;
        lower_bound(earliest, added_in_walk);
    }

private:
    // Marks a walk in progress for as long as it lasts, also when a run
    // leaves through an exception.
    class walk_scope {
    public:
        explicit walk_scope(bool &in_walk) : flag(in_walk) { flag = true; }
        ~walk_scope() { flag = false; }
        walk_scope(const walk_scope &) = delete;
        walk_scope &operator=(const walk_scope &) = delete;

    private:
        bool &flag;
    };

    static constexpr float no_due_time = std::numeric_limits<float>::infinity();

    // What one record holds: itself in a list node.
    static constexpr size_t record_bytes = sizeof(Record) + vm_memory_block_overhead;

    // Lowers `bound` to `due`; a NaN due time is due at any clock.
    static void lower_bound(float &bound, float due) {
        if (std::isnan(due))
            due = -std::numeric_limits<float>::infinity();
        if (due < bound)
            bound = due;
    }

    std::list<Record> records;
    float earliest = no_due_time;
    float added_in_walk = no_due_time; // earliest record added since the walk began
    uint64_t generation = 0;           // bumped by every drop
    bool walking = false;
};
