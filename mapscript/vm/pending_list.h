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
// Beside the list an index orders the records by due time, so a walk costs
// the records that are due, not the whole list: with many records waiting,
// draining them one think at a time would otherwise cost the square of their
// number. The walk takes the due ones from the index and runs them in the
// list's order (each record carries its insert sequence, which falls from
// the head to the tail). The clock is read at the start and again after
// every run, as a walk of the whole list would see it at each record: when a
// run moves the clock on, records that came due meanwhile and lie further
// down the list join the walk; when it moves the clock back, a record whose
// time has not come is passed over, as the walk of the list would pass it.
// A NaN due time never compares greater than the clock, so such a record is
// due at every walk: the index keeps it at minus infinity.
//
// Saving reads the list by element number, one call per element; a cursor
// keeps the last element reached (list_element.h) and is forgotten on every
// change of the list.
//
// Every record is charged to the script memory budget while it is in the list
// (vm_memory.h): push_front may refuse a new one inside an entry, and every
// way a record leaves (its run, a drop) gives its charge back.
#pragma once

#include "vm/list_element.h"
#include "vm/vm_memory.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>
#include <map>
#include <new>
#include <vector>

template <typename Record>
class pending_list {
    struct entry;
    using entry_list = std::list<entry>;
    using due_index = std::multimap<float, typename entry_list::iterator>;

    struct entry {
        Record record;
        uint64_t sequence; // larger is newer: falls from the head to the tail
        typename due_index::iterator indexed;
    };

public:
    pending_list() = default;
    ~pending_list() { vm_memory_release(records.size() * record_bytes); }
    pending_list(const pending_list &) = delete; // one charge per record
    pending_list &operator=(const pending_list &) = delete;

    void push_front(const Record &record) {
        vm_memory_hold charge(record_bytes);
        records.push_front(entry{record, next_sequence, {}});
        try {
            records.front().indexed = by_due.emplace(index_key(record.due), records.begin());
        } catch (...) {
            records.pop_front(); // the list never holds a record the index lacks
            throw;
        }
        ++next_sequence;
        cursor.forget();
        charge.keep();
    }

    // Frees every record without running it.
    void drop() {
        vm_memory_release(records.size() * record_bytes);
        by_due.clear();
        records.clear();
        cursor.forget();
        ++generation;
    }

    // The earliest due time of a record in the list (minus infinity for a
    // NaN one); infinity when the list is empty.
    float earliest_due() const { return by_due.empty() ? no_due_time : by_due.begin()->first; }

    int32_t count() const { return static_cast<int32_t>(records.size()); }

    // The record `number` places after the head (0 or below: the head);
    // null when the list ends first.
    const Record *at(int32_t number) const {
        const entry *found = cursor.at(records, number);
        return found ? &found->record : nullptr;
    }

    // Runs `run(record)` for every record with due time <= now(), head first.
    // now() is read at the start and after every run. Nothing runs while the
    // clock is before the earliest due time: the walk costs one comparison.
    template <typename Now, typename Run>
    void run_due(Now now, Run run) {
        if (walking)
            return;
        float clock = now();
        if (!any_due(clock))
            return;
        walk_scope scope(walking);
        const uint64_t start = generation;
        walk_front front{next_sequence};
        for (;;) {
            if (!take_due(front, clock) || front.due.empty())
                return;
            std::pop_heap(front.due.begin(), front.due.end(), newer);
            auto it = front.due.back();
            front.due.pop_back();
            front.position = it->sequence;
            if (!reached_by(it->record.due, clock))
                continue; // the clock went back: not due when the walk comes by
            Record copy = it->record;
            run(copy);
            if (generation != start)
                return; // dropped: the records the walk had left are gone
            erase(it);
            clock = now();
        }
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

    // What one record holds: its list node, and its index node with the two
    // tree links a list node lacks.
    static constexpr size_t record_bytes = sizeof(entry) + vm_memory_block_overhead +
                                           sizeof(typename due_index::value_type) + vm_memory_block_overhead +
                                           2 * sizeof(void *);

    // A NaN due time is due at any clock: it sorts before every other.
    static float index_key(float due) { return std::isnan(due) ? -no_due_time : due; }

    // The walk's test of a record: not after the clock (a NaN on either side
    // makes the record due).
    static bool reached_by(float due, float clock) { return !(due > clock); }

    // The index's bound for a clock: a NaN clock reaches every record.
    static float index_bound(float clock) { return std::isnan(clock) ? no_due_time : clock; }

    bool any_due(float clock) const { return !by_due.empty() && by_due.begin()->first <= index_bound(clock); }

    // Heap order: the newest record on top, as the walk from the head meets it.
    static bool newer(typename entry_list::iterator a, typename entry_list::iterator b) {
        return a->sequence < b->sequence;
    }

    // What a walk has taken from the index and where it stands in the list.
    struct walk_front {
        uint64_t position; // every record at or above this sequence is passed
        std::vector<typename entry_list::iterator> due{}; // taken, not yet run: a heap
        bool taken = false;                              // the index was read up to `reached`
        float reached = 0.0f;
    };

    // Takes the records due by `clock` that the index had not yet given and
    // that lie past the walk's position (older than it): those records
    // created during the walk never join it. False when there is no memory
    // to hold them: the walk then ends, and what it did not run stays for a
    // later think, in its order (an exception must not leave the export).
    bool take_due(walk_front &front, float clock) const {
        const float bound = index_bound(clock);
        if (front.taken && !(bound > front.reached))
            return true;
        auto it = front.taken ? by_due.upper_bound(front.reached) : by_due.begin();
        try {
            for (; it != by_due.end() && it->first <= bound; ++it) {
                if (it->second->sequence < front.position) {
                    front.due.push_back(it->second);
                    std::push_heap(front.due.begin(), front.due.end(), newer);
                }
            }
        } catch (const std::bad_alloc &) {
            return false;
        }
        front.taken = true;
        front.reached = bound;
        return true;
    }

    void erase(typename entry_list::iterator it) {
        by_due.erase(it->indexed);
        records.erase(it);
        cursor.forget();
        vm_memory_release(record_bytes);
    }

    entry_list records;
    due_index by_due;
    mutable list_cursor<entry> cursor; // saving's place in the list: a cache
    uint64_t next_sequence = 0;
    uint64_t generation = 0; // bumped by every drop
    bool walking = false;
};
