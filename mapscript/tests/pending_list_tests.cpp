// pending_list_tests.cpp - the earliest-due bound of the pending lists: kept
// on insert, walk, drop and restore, and a walk that cannot run anything
// skipped without visiting a record; the walk through the due-time index
// against a walk of the whole list, record by record; numbered access as
// saving reads it; and a growth case that drains and reads 1e5 records.
#include "vm/pending_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct record {
    float due;
    char id;
};

constexpr float infinity = std::numeric_limits<float>::infinity();

class PendingList : public ::testing::Test {
protected:
    pending_list<record> list;
    float clock = 0.0f;
    int clock_reads = 0;
    std::string ran;

    void add(char id, float due) { list.push_front({due, id}); }

    // Walks at `time`; `during` runs inside each record's run.
    void walk_at(float time, const std::function<void(const record &)> &during = nullptr) {
        clock = time;
        clock_reads = 0;
        list.run_due([this] { ++clock_reads; return clock; },
                     [&](const record &r) {
                         ran += r.id;
                         if (during)
                             during(r);
                     });
    }

    // The earliest due time of the records left; infinity for none.
    float earliest_left() const {
        float earliest = infinity;
        for (int32_t n = 0; const record *r = list.at(n); ++n)
            earliest = std::fmin(earliest, r->due);
        return earliest;
    }
};

TEST_F(PendingList, TheBoundIsExactAfterInsertsDropsAndWholeWalks) {
    EXPECT_EQ(list.earliest_due(), infinity);
    add('a', 5.0f);
    add('b', 2.0f);
    add('c', 7.0f);
    EXPECT_EQ(list.earliest_due(), 2.0f);
    walk_at(2.0f);
    EXPECT_EQ(ran, "b");
    EXPECT_EQ(list.earliest_due(), 5.0f) << "the walk saw every record left";
    walk_at(7.0f);
    EXPECT_EQ(ran, "bca");
    EXPECT_EQ(list.earliest_due(), infinity);
    add('d', 1.0f);
    list.drop();
    EXPECT_EQ(list.earliest_due(), infinity);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(PendingList, AWalkThatCannotRunAnythingReadsTheClockOnceAndVisitsNothing) {
    for (int i = 0; i < 50; ++i)
        add('x', 10.0f + static_cast<float>(i));
    walk_at(9.99f);
    EXPECT_EQ(clock_reads, 1);
    EXPECT_EQ(ran, "");
    walk_at(10.0f); // due exactly now is due: the bound must not skip it
    EXPECT_EQ(ran, "x");
    EXPECT_GT(clock_reads, 1) << "a walk that runs something reads the clock per record";
    EXPECT_EQ(list.earliest_due(), 11.0f);
}

TEST_F(PendingList, RecordsAddedDuringAWalkLowerTheBoundAndStillWait) {
    add('a', 1.0f);
    add('z', 50.0f);
    walk_at(1.0f, [this](const record &) { add('n', 0.5f); }); // already due
    EXPECT_EQ(ran, "a") << "a record added during the walk waits for the next one";
    EXPECT_EQ(list.earliest_due(), 0.5f);
    walk_at(1.0f);
    EXPECT_EQ(ran, "an");
    EXPECT_EQ(list.earliest_due(), 50.0f);
}

TEST_F(PendingList, ADropDuringAWalkLeavesTheBoundOfWhatCameAfterIt) {
    add('a', 1.0f);
    add('b', 1.0f);
    walk_at(1.0f, [this](const record &) {
        list.drop();
        add('r', 8.0f); // a restore run from inside the record's run
    });
    EXPECT_EQ(ran, "b");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.earliest_due(), 8.0f);
    walk_at(7.9f);
    EXPECT_EQ(clock_reads, 1);
    walk_at(8.0f);
    EXPECT_EQ(ran, "br");
}

TEST_F(PendingList, ANaNDueTimeIsDueAtEveryWalk) {
    // NaN never compares greater than the clock, so the walk runs it: the
    // bound may not skip it.
    add('z', 100.0f);
    add('q', std::nanf(""));
    EXPECT_EQ(list.earliest_due(), -infinity);
    walk_at(0.0f);
    EXPECT_EQ(ran, "q");
    EXPECT_EQ(list.earliest_due(), 100.0f);
}

TEST_F(PendingList, ARunLeavingThroughAnExceptionKeepsTheBoundBelowEveryRecord) {
    add('c', 3.0f);
    add('b', 1.0f);
    add('a', 1.0f);
    EXPECT_THROW(walk_at(1.0f, [](const record &) { throw std::runtime_error("run failed"); }), std::runtime_error);
    EXPECT_LE(list.earliest_due(), earliest_left());
    walk_at(1.0f);
    EXPECT_EQ(ran, "aab") << "the walk is not left marked as running";
}

// ---- the index walk against the walk of the whole list ----------------------

// The walk as the lists were first built: from the head to the tail, the
// clock read at every record, each due record run and then unlinked. The
// index walk must run the same records in the same order.
class whole_list_walk {
public:
    void push_front(const record &r) { records.push_front(r); }
    void drop() {
        records.clear();
        ++generation;
    }
    int32_t count() const { return static_cast<int32_t>(records.size()); }
    const record *at(int32_t number) const {
        auto it = records.begin();
        for (int32_t i = 0; i < number && it != records.end(); ++i)
            ++it;
        return it == records.end() ? nullptr : &*it;
    }
    template <typename Now, typename Run>
    void run_due(Now now, Run run) {
        if (walking)
            return;
        walking = true;
        const int start = generation;
        for (auto it = records.begin(); it != records.end();) {
            if (it->due > now()) {
                ++it;
                continue;
            }
            auto next = std::next(it);
            record copy = *it;
            run(copy);
            if (generation != start)
                break;
            records.erase(it);
            it = next;
        }
        walking = false;
    }

private:
    std::list<record> records;
    int generation = 0;
    bool walking = false;
};

// What a run does to the list and the clock, by the id of the record run.
struct during_run {
    char id;           // the record whose run does it
    char add_id;       // 0: adds nothing
    float add_due;     // the added record's due time
    bool drop;         // drops the whole list (before the add)
    float clock_after; // NaN: leaves the clock alone
};

struct walk_case {
    const char *name;
    std::vector<record> oldest_first; // pushed in this order
    std::vector<float> walks;         // one walk at each of these times
    std::vector<during_run> during;
};

// Runs the case on `list`; returns the runs, walk by walk ('|' between),
// then what is left from the head.
template <typename List>
std::string play(List &list, const walk_case &c) {
    float clock = 0.0f;
    std::string out;
    for (const record &r : c.oldest_first)
        list.push_front(r);
    for (float time : c.walks) {
        clock = time;
        list.run_due([&] { return clock; },
                     [&](const record &r) {
                         out += r.id;
                         for (const during_run &d : c.during) {
                             if (d.id != r.id)
                                 continue;
                             if (d.drop)
                                 list.drop();
                             if (d.add_id)
                                 list.push_front({d.add_due, d.add_id});
                             if (!std::isnan(d.clock_after))
                                 clock = d.clock_after;
                         }
                     });
        out += '|';
    }
    out += " left ";
    for (int32_t n = 0; const record *r = list.at(n); ++n)
        out += r->id;
    return out;
}

TEST(PendingListWalk, RunsWhatAWalkOfTheWholeListRunsInItsOrder) {
    const float nan = std::nanf("");
    const float keep = nan; // a run that leaves the clock alone
    const walk_case cases[] = {
        {"equal due times run newest first", {{1, 'a'}, {1, 'b'}, {1, 'c'}, {2, 'd'}}, {1, 2}, {}},
        {"due times out of list order",
         {{5, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {4, 'e'}},
         {3, 3, 10},
         {}},
        {"NaN due times are due at every walk, in list order",
         {{nan, 'a'}, {9, 'b'}, {nan, 'c'}, {0, 'd'}, {-infinity, 'e'}},
         {0, 0, 9},
         {}},
        {"a NaN clock reaches every record", {{1, 'a'}, {infinity, 'b'}, {5, 'c'}}, {0, nan}, {}},
        {"a record added during the walk waits, even when due",
         {{1, 'a'}, {1, 'b'}},
         {1, 1},
         {{'b', 'n', 0.5f, false, keep}, {'a', 'm', 1, false, keep}}},
        {"a record re-added with its own name each run runs once per walk",
         {{1, 'a'}},
         {1, 1, 1},
         {{'a', 'a', 1, false, keep}}},
        {"a drop ends the walk; what a restore adds from inside waits",
         {{1, 'a'}, {1, 'b'}, {1, 'c'}},
         {1, 1},
         {{'c', 'r', 1, true, keep}}},
        {"a drop in the last run leaves nothing", {{1, 'a'}}, {1, 1}, {{'a', 0, 0, true, keep}}},
        {"a run that moves the clock on brings the older records due",
         {{3, 'a'}, {3, 'b'}, {1, 'c'}, {3, 'd'}},
         {1, 1},
         {{'c', 0, 0, false, 3}}},
        {"a run that moves the clock back passes over what is no longer due",
         {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}},
         {2, 2},
         {{'c', 0, 0, false, 1}}},
        {"a clock that goes back and on again",
         {{4, 'a'}, {2, 'b'}, {3, 'c'}, {1, 'd'}, {3, 'e'}},
         {3, 5},
         {{'e', 0, 0, false, 1}, {'d', 0, 0, false, 4}}},
        {"a clock moved on finds no record the walk already passed",
         {{1, 'a'}, {5, 'b'}, {1, 'c'}},
         {1, 1},
         {{'c', 0, 0, false, 9}}},
    };
    for (const walk_case &c : cases) {
        pending_list<record> indexed;
        whole_list_walk whole;
        EXPECT_EQ(play(indexed, c), play(whole, c)) << c.name;
    }
}

// ---- numbered access -----------------------------------------------------------

TEST(PendingListElements, NumbersFollowTheListInAnyOrderOfRequestsAndAfterEveryChange) {
    pending_list<record> list;
    for (char id : std::string("abcdefgh"))
        list.push_front({static_cast<float>(id - 'a'), id}); // due 0..7, 'h' at the head
    auto element_ids = [&list](std::initializer_list<int32_t> numbers) {
        std::string ids;
        for (int32_t n : numbers) {
            const record *r = list.at(n);
            ids += r ? r->id : '-';
        }
        return ids;
    };
    EXPECT_EQ(element_ids({0, 1, 2, 3, 4, 5, 6, 7, 8}), "hgfedcba-");
    EXPECT_EQ(element_ids({7, 6, 5, 0, 4, -3, 8, 2}), "abchdh-f") << "backwards, jumps, the head, past the end";
    EXPECT_EQ(element_ids({3}), "e");
    list.push_front({100, 'i'});
    EXPECT_EQ(element_ids({3, 4, 0}), "fei") << "an insert shifts the numbers";
    float clock = 1.0f;
    list.run_due([&] { return clock; }, [](const record &) {}); // 'b' and 'a' go
    EXPECT_EQ(element_ids({5, 6, 7, 0}), "dc-i") << "a run removes its record";
    list.drop();
    EXPECT_EQ(element_ids({0, 6}), "--");
}

// ---- growth --------------------------------------------------------------------

// 1e5 records read element by element and drained one per walk: each read
// and each walk must cost about the same at any length (one visit of every
// record per element or per walk would take minutes).
TEST(PendingListGrowth, ReadsAndDrainsOneHundredThousandRecordsInOrder) {
    constexpr int held = 100000;
    pending_list<record> list;
    // Due times in a shuffled order: record i (pushed i-th) is due at
    // (i * 7919) % held, a permutation since 7919 is prime.
    auto due_of = [](int i) { return static_cast<float>((static_cast<long>(i) * 7919) % held); };
    for (int i = 0; i < held; ++i)
        list.push_front({due_of(i), static_cast<char>('a' + i % 26)});
    for (int32_t n = 0; n < held; ++n) {
        const record *r = list.at(n);
        ASSERT_NE(r, nullptr) << n;
        ASSERT_EQ(r->due, due_of(held - 1 - n)) << "element " << n;
    }
    EXPECT_EQ(list.at(held), nullptr);
    float clock = 0.0f;
    int runs = 0;
    for (int t = 0; t < held; ++t) {
        clock = static_cast<float>(t);
        list.run_due([&] { return clock; },
                     [&](const record &r) {
                         EXPECT_EQ(r.due, clock);
                         ++runs;
                     });
        ASSERT_EQ(runs, t + 1) << "one record is due at every walk";
        ASSERT_EQ(list.earliest_due(), t + 1 < held ? static_cast<float>(t + 1) : infinity);
    }
    EXPECT_EQ(list.count(), 0);
}

} // namespace
