// pending_list_tests.cpp - the earliest-due bound of the pending lists: kept
// on insert, walk, drop and restore, and a walk that cannot run anything
// skipped without visiting a record.
#include "vm/pending_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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

} // namespace
