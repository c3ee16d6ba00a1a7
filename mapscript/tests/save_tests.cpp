// save_tests.cpp - the save and restore exports: element layouts byte for
// byte, numbering, counts, restore order and the drops that begin a restore.
#include "fake_host.h"
#include "gameflags/flag_store.h"
#include "vm/vm_timers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

} // namespace
