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
#pragma once

#include "vm/list_element.h"

#include <cstdint>
#include <iterator>
#include <list>

template <typename Record>
class pending_list {
public:
    void push_front(const Record &record) { records.push_front(record); }

    // Frees every record without running it.
    void drop() {
        records.clear();
        ++generation;
    }

    int32_t count() const { return static_cast<int32_t>(records.size()); }

    // The record `number` places after the head (0 or below: the head);
    // null when the list ends first.
    const Record *at(int32_t number) const { return list_element(records, number); }

    // Runs `run(record)` for every record with due time <= now(), head first.
    // now() is read per record, as the host's clock is read in place.
    template <typename Now, typename Run>
    void run_due(Now now, Run run) {
        if (walking)
            return;
        walk_scope scope(walking);
        const uint64_t start = generation;
        for (auto it = records.begin(); it != records.end();) {
            if (it->due > now()) {
                ++it;
                continue;
            }
            auto next = std::next(it);
            Record copy = *it;
            run(copy);
            if (generation != start)
                return;
            records.erase(it);
            it = next;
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

    std::list<Record> records;
    uint64_t generation = 0; // bumped by every drop
    bool walking = false;
};
