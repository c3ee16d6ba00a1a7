// save_tests.cpp - the save and restore exports: element layouts byte for
// byte, numbering, counts, restore order and the drops that begin a restore;
// saves of 1e5 elements of each kind read in any order of numbers; the
// periodic timer carried as extra timer elements, how a plug-in that does
// not know them keeps them, and elements that only look like them.
#include "fake_host.h"
#include "gameflags/flag_store.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

namespace {

using Save = VmTest;

// Bytes the host's record held before the save: everything the module does
// not write must still hold it.
constexpr unsigned char host_fill = 0xAB;

// The buffer starts out filled with host_fill and is exactly sizeof(Element) long, so comparing it
// with an expected record checks three things at once: the fields written, the bytes left alone
// and the size of the struct. An Element that gained padding would fail on length alone.
template <typename Element>
std::vector<unsigned char> saved_bytes(int32_t kind, int32_t number, int32_t *result) {
    std::vector<unsigned char> bytes(sizeof(Element), host_fill);
    *result = VM_Save_Element(kind, number, bytes.data());
    return bytes;
}

// Copies four bytes in the machine's own byte order. memcpy is used because the vector holds plain
// bytes, not int32_t objects. The caller must keep offset + 4 within the vector.
void put_i32(std::vector<unsigned char> &bytes, size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

void put_f32(std::vector<unsigned char> &bytes, size_t offset, float value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// The expected record: the host's fill, the name with its terminator at 0,
// then the fixed fields written by the caller.
std::vector<unsigned char> expected_record(size_t size, const char *name) {
    std::vector<unsigned char> bytes(size, host_fill);
    // The copy takes in the terminator and stops there. For "door" bytes 0 to 4 are written and 5
    // to 63 stay host_fill, so the module is held to leaving the rest of the name field as it
    // found it.
    std::memcpy(bytes.data(), name, std::strlen(name) + 1);
    return bytes;
}

TEST_F(Save, ElementsAreWrittenByteForByte) {
    host.globals.time = 10.0f; // due times are saved absolute, not as delays
    // The delay of 2.0 is added to the host time of 10.0, which gives the 12.0 expected at offset
    // 76 below. The timer's 0.25 becomes 10.25 in the same way.
    add_delayed_fire("door", host.entity(9), -3, 1.5f, 2.0f);
    add_timer("tick", 0.25f);
    flag_set("seen", -7, 12);
    int32_t result = 0;

    // 80 bytes are a 64 byte name followed by four 4 byte fields: activator index, code, value and
    // due time.
    auto delayed = expected_record(80, "door");
    put_i32(delayed, 64, 9);
    put_i32(delayed, 68, -3);
    put_f32(delayed, 72, 1.5f);
    put_f32(delayed, 76, 12.0f);
    EXPECT_EQ(saved_bytes<vm_delayed_fire_element>(VM_ELEMENT_DELAYED_FIRE, 0, &result), delayed);
    EXPECT_EQ(result, 1);

    // The timer's name field is 128 bytes, twice that of the other two elements, so its due time
    // sits at 128 and the record is 132 bytes long.
    auto timer = expected_record(132, "tick");
    put_f32(timer, 128, 10.25f);
    EXPECT_EQ(saved_bytes<vm_timer_element>(VM_ELEMENT_TIMER, 0, &result), timer);
    EXPECT_EQ(result, 1);

    // A flag has no due time: its value is at 64 and its expiration at 68, stored as given to
    // flag_set.
    auto flag = expected_record(72, "seen");
    put_i32(flag, 64, -7);
    put_i32(flag, 68, 12);
    EXPECT_EQ(saved_bytes<vm_flag_element>(VM_ELEMENT_FLAG, 0, &result), flag);
    EXPECT_EQ(result, 1);
}

// New records go to the front of their list, so number 0 is the newest: C is 0, B is 1 and A is 2.
TEST_F(Save, CountsAndElementNumbersFollowTheLists) {
    add_timer("A", 1.0f);
    add_timer("B", 1.0f);
    add_timer("C", 1.0f);
    add_delayed_fire("x", host.entity(1), 0, 0.0f, 1.0f);
    add_delayed_fire("y", host.entity(1), 0, 0.0f, 1.0f);
    // Starting from -1 shows a count that was not written, which a start of 0 would hide for the
    // empty flag list.
    int32_t delayed = -1, timers = -1, flags = -1;
    EXPECT_EQ(VM_Save_Begin(&delayed, &timers, &flags), 1);
    EXPECT_EQ(delayed, 2);
    EXPECT_EQ(timers, 3);
    EXPECT_EQ(flags, 0);
    // A caller may pass null for the counts it does not want.
    EXPECT_EQ(VM_Save_Begin(nullptr, nullptr, nullptr), 1);

    // The rows cover both ends of the numbering. A negative number is taken as 0, so -4 gives C,
    // while a number equal to the count or above it finds nothing. Kinds outside the three known
    // ones find nothing either.
    struct Case {
        int32_t kind;
        int32_t number;
        const char *name; // null: nothing written
    } cases[] = {
        {VM_ELEMENT_TIMER, 0, "C"},  {VM_ELEMENT_TIMER, -4, "C"}, {VM_ELEMENT_TIMER, 2, "A"},
        {VM_ELEMENT_TIMER, 3, nullptr}, {VM_ELEMENT_DELAYED_FIRE, 1, "x"}, {VM_ELEMENT_DELAYED_FIRE, 5, nullptr},
        {VM_ELEMENT_FLAG, 0, nullptr}, {3, 0, nullptr}, {-1, 0, nullptr},
    };
    for (const Case &c : cases) {
        vm_timer_element record; // the largest element; name first in all
        // Refilled for each case, so a result of 0 can be checked against a record that still
        // holds the host's bytes.
        std::memset(&record, host_fill, sizeof record);
        int32_t result = VM_Save_Element(c.kind, c.number, &record);
        EXPECT_EQ(result, c.name ? 1 : 0) << c.kind << "/" << c.number;
        if (c.name)
            EXPECT_STREQ(record.name, c.name) << c.kind << "/" << c.number;
        else
            EXPECT_EQ(static_cast<unsigned char>(record.name[0]), host_fill) << "record touched";
    }
    EXPECT_EQ(VM_Save_End(), 1);
}

TEST_F(Save, RestoringInSavedOrderReversesEachList) {
    add_timer("A", 1.0f);
    add_timer("B", 2.0f);
    add_delayed_fire("x", host.entity(4), 1, 0.0f, 1.0f);
    add_delayed_fire("y", host.entity(5), 2, 0.0f, 1.0f);
    flag_set("f1", 1, 0);
    flag_set("f2", 2, 3);
    std::vector<vm_timer_element> timers(2);
    std::vector<vm_delayed_fire_element> fires(2);
    std::vector<vm_flag_element> flags(2);
    // All elements are copied out before VM_Restore_Begin, which empties the lists they are read
    // from.
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(VM_Save_Element(VM_ELEMENT_TIMER, i, &timers[i]), 1);
        ASSERT_EQ(VM_Save_Element(VM_ELEMENT_DELAYED_FIRE, i, &fires[i]), 1);
        ASSERT_EQ(VM_Save_Element(VM_ELEMENT_FLAG, i, &flags[i]), 1);
    }
    EXPECT_EQ(VM_Restore_Begin(), 1);
    // Number 0 goes back first and each later element is put in front of it. The timers were saved
    // as B, A and end up as A, B, so timer_at(1) is B with its due time of 2.0.
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &timers[i]), 1);
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_DELAYED_FIRE, &fires[i]), 1);
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_FLAG, &flags[i]), 1);
    }
    EXPECT_EQ(VM_Restore_End(), 1);
    EXPECT_STREQ(timer_at(0)->name, "A");
    EXPECT_EQ(timer_at(1)->due, 2.0f);
    EXPECT_STREQ(delayed_at(0)->target, "x");
    EXPECT_EQ(delayed_at(0)->activator, host.entity(4)) << "looked up again by index";
    EXPECT_EQ(delayed_at(1)->code, 2);
    EXPECT_EQ(flag_index("f1"), 0);
    EXPECT_EQ(flag_value("f2"), 2);
    EXPECT_EQ(flag_expiration("f2"), 3);
}

TEST_F(Save, RestoreBeginEmptiesAllThreeListsUnrun) {
    // Both delays are 0, so this work is due at once and the VM_Think below would run it if the
    // restore had left it in place.
    add_timer("A", 0.0f);
    add_delayed_fire("x", host.entity(1), 0, 0.0f, 0.0f);
    flag_set("f", 1, 0);
    EXPECT_EQ(VM_Restore_Begin(), 1);
    int32_t delayed = -1, timers = -1, flags = -1;
    VM_Save_Begin(&delayed, &timers, &flags);
    EXPECT_EQ(delayed + timers + flags, 0);
    EXPECT_EQ(VM_Think(), 1);
    EXPECT_TRUE(host.fired.empty());
    EXPECT_EQ(host.console, "");
}

TEST_F(Save, RestoredNamesAreCutAndNeverReadPastTheirField) {
    // Name fields filled to the brim with no terminator.
    vm_timer_element timer;
    // The whole field is filled, so a reader that looked for a terminator would run on into due.
    // The restore has to stop at the field's size and keep its last byte for a terminator: 127 of
    // 128 characters here, 63 of 64 for the other two.
    std::memset(timer.name, 't', sizeof timer.name);
    timer.due = 1.0f;
    vm_delayed_fire_element fire{};
    std::memset(fire.target, 'd', sizeof fire.target);
    fire.activator = 1;
    vm_flag_element flag{};
    std::memset(flag.name, 'f', sizeof flag.name);
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &timer), 1);
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_DELAYED_FIRE, &fire), 1);
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_FLAG, &flag), 1);
    EXPECT_EQ(std::string(timer_at(0)->name), std::string(127, 't'));
    EXPECT_EQ(std::string(delayed_at(0)->target), std::string(63, 'd'));
    EXPECT_EQ(flag_value(std::string(63, 'f').c_str()), 0);
    EXPECT_EQ(flag_index(std::string(63, 'f').c_str()), 0);
    // An unknown kind and a null record are both refused with 0.
    EXPECT_EQ(VM_Restore_Element(3, &flag), 0);
    EXPECT_EQ(VM_Restore_Element(VM_ELEMENT_FLAG, nullptr), 0);
}

// ---- growth: every element of 1e5 per kind ------------------------------------

// Reads elements 0 .. count-1 of a kind in that order, as a host saves.
template <typename Element>
std::vector<Element> save_kind(int32_t kind) {
    int32_t counts[3] = {};
    VM_Save_Begin(&counts[0], &counts[1], &counts[2]);
    std::vector<Element> elements(static_cast<size_t>(counts[kind]));
    for (int32_t n = 0; n < counts[kind]; ++n)
        EXPECT_EQ(VM_Save_Element(kind, n, &elements[static_cast<size_t>(n)]), 1) << n;
    return elements;
}

// Every element of 1e5 flags, timers and firings, saved, restored oldest
// first (the order that rebuilds each list, as the dev host restores) and
// saved again: the same elements, numbered the same. Each element must cost
// about the same at any length: a save that walks from the head for every
// element would take minutes.
TEST_F(Save, OneHundredThousandElementsOfEachKindSaveAndRestoreInOrder) {
    constexpr int held = 100000;
    for (int i = 0; i < held; ++i) {
        const std::string name = "n" + std::to_string(i);
        add_timer(name.c_str(), static_cast<float>(1 + i % 977));
        add_delayed_fire(name.c_str(), host.entity(1 + i % 30), i, 0.5f, static_cast<float>(1 + i % 983));
        flag_set(name.c_str(), i, i % 7);
    }
    const auto timers = save_kind<vm_timer_element>(VM_ELEMENT_TIMER);
    const auto fires = save_kind<vm_delayed_fire_element>(VM_ELEMENT_DELAYED_FIRE);
    const auto flags = save_kind<vm_flag_element>(VM_ELEMENT_FLAG);
    ASSERT_EQ(timers.size(), static_cast<size_t>(held));
    ASSERT_EQ(fires.size(), static_cast<size_t>(held));
    ASSERT_EQ(flags.size(), static_cast<size_t>(held));
    for (int n = 0; n < held; ++n) {
        const int i = held - 1 - n; // element 0 is the newest
        const std::string name = "n" + std::to_string(i);
        ASSERT_STREQ(timers[n].name, name.c_str()) << "timer element " << n;
        ASSERT_EQ(timers[n].due, static_cast<float>(1 + i % 977));
        ASSERT_STREQ(fires[n].target, name.c_str()) << "firing element " << n;
        ASSERT_EQ(fires[n].activator, 1 + i % 30);
        ASSERT_EQ(fires[n].code, i);
        ASSERT_STREQ(flags[n].name, name.c_str()) << "flag element " << n;
        ASSERT_EQ(flags[n].expiration, i % 7);
    }

    ASSERT_EQ(VM_Restore_Begin(), 1);
    for (int n = held - 1; n >= 0; --n) {
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &timers[n]), 1);
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_DELAYED_FIRE, &fires[n]), 1);
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_FLAG, &flags[n]), 1);
    }
    ASSERT_EQ(VM_Restore_End(), 1);
    auto same_bytes = [](const auto &a, const auto &b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
    };
    EXPECT_TRUE(same_bytes(save_kind<vm_timer_element>(VM_ELEMENT_TIMER), timers));
    EXPECT_TRUE(same_bytes(save_kind<vm_delayed_fire_element>(VM_ELEMENT_DELAYED_FIRE), fires));
    EXPECT_TRUE(same_bytes(save_kind<vm_flag_element>(VM_ELEMENT_FLAG), flags));
    EXPECT_EQ(flag_value("n99999"), 99999);
}

// A host may ask for the elements in any order, and the lists may change
// between two requests (a save is not a transaction): each number always
// names the element the list has there now.
TEST_F(Save, ElementNumbersStayTheListsWhateverTheOrderOfRequestsAndChangesBetween) {
    for (const char *name : {"a", "b", "c", "d", "e"}) {
        add_timer(name, 5.0f);
        add_delayed_fire(name, host.entity(1), 0, 0.0f, 5.0f);
        flag_set(name, 1, 0);
    }
    auto names = [](int32_t kind, std::initializer_list<int32_t> numbers) {
        std::string seen;
        for (int32_t n : numbers) {
            vm_timer_element record{}; // the largest element; name first in all
            seen += VM_Save_Element(kind, n, &record) ? record.name : "-";
        }
        return seen;
    };
    for (int32_t kind : {VM_ELEMENT_DELAYED_FIRE, VM_ELEMENT_TIMER, VM_ELEMENT_FLAG}) {
        EXPECT_EQ(names(kind, {0, 1, 2, 3, 4, 5}), "edcba-") << kind;
        EXPECT_EQ(names(kind, {4, 3, 0, 2, -1, 9, 1}), "abece-d") << kind;
        EXPECT_EQ(names(kind, {2}), "c") << kind;
    }
    add_timer("f", 5.0f);
    add_delayed_fire("f", host.entity(1), 0, 0.0f, 5.0f);
    flag_set("f", 1, 0);
    flag_remove("c");
    for (int32_t kind : {VM_ELEMENT_DELAYED_FIRE, VM_ELEMENT_TIMER})
        EXPECT_EQ(names(kind, {2, 3, 0}), "dcf") << "an insert shifts the numbers, kind " << kind;
    EXPECT_EQ(names(VM_ELEMENT_FLAG, {2, 3, 4, 5}), "dba-") << "a removal shifts them back";
    host.globals.time = 5.0f;
    ASSERT_EQ(VM_Think(), 1); // every timer and firing runs and goes
    EXPECT_EQ(names(VM_ELEMENT_TIMER, {0, 2}), "--");
    EXPECT_EQ(names(VM_ELEMENT_DELAYED_FIRE, {0}), "-");
    flag_clear();
    EXPECT_EQ(names(VM_ELEMENT_FLAG, {0, 1}), "--");
}

// ---- the periodic timer in a saved game -------------------------------------------

class SavePeriodic : public VmTest {
protected:
    void SetUp() override {
        VmTest::SetUp();
        ASSERT_EQ(load("function pending() end\n"), 1);
    }

    // The timer elements a save gives now.
    std::vector<vm_timer_element> saved_timers() { return save_kind<vm_timer_element>(VM_ELEMENT_TIMER); }

    void set_periodic(const std::string &name, float interval, float last) {
        std::snprintf(vm.periodic_name, sizeof vm.periodic_name, "%s", name.c_str());
        vm.periodic_interval = interval;
        vm.periodic_last = last;
    }

    void reset_periodic() { set_periodic("", 1.0f, 0.0f); }
};

bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(SavePeriodic, TheSetTimerSettingTravelsAsTimerElementsAfterThePendingTimers) {
    const float nan = std::nanf("");
    struct Case {
        std::string name;
        float interval, last;
        int32_t pieces; // timer elements after the pending ones
    } cases[] = {
        {"", 1.0f, 0.0f, 0},          // none set: the save is as it always was
        {"countdown", 1.0f, 12.5f, 1},
        {std::string(93, 'x'), 0.25f, 3.0f, 1},
        {std::string(94, 'y'), 2.0f, 0.0f, 2},
        {std::string(186, 'z') + "!", nan, -1.0f, 3},
        {std::string(255, 'w'), -0.0f, std::numeric_limits<float>::infinity(), 3},
    };
    for (const Case &c : cases) {
        for (bool reversed : {false, true}) {
            const std::string what = c.name.substr(0, 12) + "... of " + std::to_string(c.name.size()) +
                                     (reversed ? ", restored newest first" : ", restored oldest first");
            VM_Restore_Begin();
            add_timer("pending", 7.0f);
            add_timer("pending", 8.0f);
            set_periodic(c.name, c.interval, c.last);
            const auto elements = saved_timers();
            ASSERT_EQ(elements.size(), static_cast<size_t>(2 + c.pieces)) << what;
            EXPECT_EQ(elements[0].due, 8.0f) << "the pending timers keep their numbers: " << what;
            EXPECT_EQ(elements[1].due, 7.0f) << what;
            for (size_t n = 2; n < elements.size(); ++n) {
                EXPECT_EQ(elements[n].due, std::numeric_limits<float>::max()) << "finite, never due: " << what;
                EXPECT_EQ(elements[n].name[0], '\x1b') << what;
            }

            reset_periodic();
            VM_Restore_Begin();
            for (size_t k = 0; k < elements.size(); ++k) {
                const size_t n = reversed ? k : elements.size() - 1 - k;
                ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &elements[n]), 1) << what;
            }
            EXPECT_EQ(count_timers(), 2) << "the pieces are no timers: " << what;
            EXPECT_EQ(std::string(vm.periodic_name), c.name) << what;
            EXPECT_TRUE(same_float(vm.periodic_interval, c.pieces ? c.interval : 1.0f)) << what;
            EXPECT_TRUE(same_float(vm.periodic_last, c.pieces ? c.last : 0.0f)) << what;
        }
    }
    EXPECT_EQ(host.console, "");
}

TEST_F(SavePeriodic, ASaveWithoutTheSettingLeavesTheLoadedScriptsOwn) {
    const auto elements = saved_timers();
    ASSERT_TRUE(elements.empty());
    set_periodic("from_the_script", 3.0f, 1.0f); // the level's script set it on load
    VM_Restore_Begin();
    EXPECT_EQ(std::string(vm.periodic_name), "from_the_script");
    EXPECT_EQ(vm.periodic_interval, 3.0f);
}

// A plug-in that does not know the pieces restores them as timers. They must
// never run (they are due never), print nothing, and come back unchanged in
// its next save, so a newer plug-in still finds the setting there.
TEST_F(SavePeriodic, APlugInThatDoesNotKnowThePiecesKeepsThemAsTimersThatNeverRun) {
    set_periodic(std::string(120, 'c'), 1.0f, 4.0f);
    const auto elements = saved_timers();
    ASSERT_EQ(elements.size(), 2u);
    reset_periodic();
    VM_Restore_Begin();
    for (const vm_timer_element &element : elements) {
        vm_timer record{}; // as an older plug-in rebuilds a timer
        std::memcpy(record.name, element.name, sizeof record.name - 1);
        record.due = element.due;
        restore_timer(record);
    }
    const float latest_clock = std::nextafter(std::numeric_limits<float>::max(), 0.0f);
    for (float time : {1.0f, 1e30f, latest_clock}) {
        host.globals.time = time;
        ASSERT_EQ(VM_Think(), 1);
    }
    EXPECT_EQ(count_timers(), 2) << "a piece came due";
    EXPECT_EQ(host.console, "");
    reset_periodic();
    const auto again = saved_timers(); // kept as timers, saved as timers
    ASSERT_EQ(again.size(), 2u);
    VM_Restore_Begin();
    for (auto it = again.rbegin(); it != again.rend(); ++it)
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &*it), 1);
    EXPECT_EQ(std::string(vm.periodic_name), std::string(120, 'c'));
    EXPECT_EQ(vm.periodic_last, 4.0f);
    EXPECT_EQ(count_timers(), 0);
}

// Only an exact piece is read as one; anything else that comes close is a
// script's own timer (a script may name a timer anything) and is restored
// as one, leaving the periodic timer alone.
TEST_F(SavePeriodic, ElementsThatOnlyLookLikePiecesAreOrdinaryTimers) {
    set_periodic("tick", 2.0f, 5.0f);
    const vm_timer_element piece = saved_timers().at(0);
    const std::string good(piece.name);
    ASSERT_EQ(good.substr(0, 10), "\x1bSetTimer ");
    const float never = std::numeric_limits<float>::max(); // a piece's due time
    struct Case {
        const char *why;
        std::string name;
        float due;
    } cases[] = {
        {"another due time", good, 100.0f},
        {"an infinite due time", good, std::numeric_limits<float>::infinity()},
        {"no escape", good.substr(1), never},
        {"another marker", "\x1bSetTimex" + good.substr(10), never},
        {"a letter for the piece", good.substr(0, 10) + "x" + good.substr(11), never},
        {"piece past the name", good.substr(0, 10) + "1" + good.substr(11), never},
        {"length 0", good.substr(0, 12) + "000" + good.substr(15), never},
        {"length past 255", good.substr(0, 12) + "256" + good.substr(15), never},
        {"a length the text does not have", good.substr(0, 12) + "005" + good.substr(15), never},
        {"a name cut short", good.substr(0, good.size() - 1), never},
        {"a sign in the interval", good.substr(0, 16) + "-" + good.substr(17), never},
        {"a separator missing", good.substr(0, 24) + "0" + good.substr(25), never},
        {"the header alone", good.substr(0, 20), never},
    };
    for (const Case &c : cases) {
        reset_periodic();
        VM_Restore_Begin();
        vm_timer_element element{};
        std::snprintf(element.name, sizeof element.name, "%s", c.name.c_str());
        element.due = c.due;
        ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &element), 1) << c.why;
        EXPECT_EQ(count_timers(), 1) << c.why;
        EXPECT_STREQ(vm.periodic_name, "") << c.why;
        EXPECT_EQ(vm.periodic_interval, 1.0f) << c.why;
    }
    reset_periodic();
    VM_Restore_Begin();
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &piece), 1);
    EXPECT_EQ(count_timers(), 0) << "the exact piece is one";
    EXPECT_STREQ(vm.periodic_name, "tick");
}

// Through the script: a countdown started by SetTimer goes on after a save
// and a restore, from where it was.
TEST_F(SavePeriodic, ACountdownStartedBySetTimerResumesAfterRestore) {
    ASSERT_EQ(load("left = 3\n"
                   "function countdown() left = left - 1 end\n"
                   "function press() SetTimer('countdown', 1) end\n"),
              1);
    ASSERT_EQ(VM_CallFunction("press"), 1);
    auto think_at = [this](float time) {
        host.globals.time = time;
        ASSERT_EQ(VM_Think(), 1);
    };
    think_at(1.5f); // 1 < 1.5 - 0: the first call
    const auto elements = saved_timers();
    const float saved_at = host.globals.time;
    ASSERT_EQ(elements.size(), 1u);

    // The host's load: the level's script again (which forgets the
    // countdown), the clock as saved, then the elements oldest first.
    ASSERT_EQ(load("left = 2\n"
                   "function countdown() left = left - 1 end\n"
                   "function press() SetTimer('countdown', 1) end\n"),
              1);
    host.globals.time = saved_at;
    VM_Restore_Begin();
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_TIMER, &elements[0]), 1);
    VM_Restore_End();
    think_at(2.4f);
    think_at(2.6f);
    think_at(3.7f);
    lua_getglobal(vm.L, "left");
    EXPECT_EQ(lua_tonumber(vm.L, -1), 0.0) << "two more calls after the restore";
    lua_pop(vm.L, 1);
    EXPECT_EQ(host.console, "");
}

} // namespace
