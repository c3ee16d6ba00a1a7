// flags_tests.cpp - the game flags store, the script functions of the table
// `flags` and the host's VM_GetFlag.
#include "fake_host.h"
#include "gameflags/flag_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Drives the flag store through script calls, direct C++ calls and the host's VM_GetFlag, and
// checks that they agree on one set of flags. SetUp loads a tiny script first, so each test body
// can execute Lua at once, and a failed Lua assert shows up as console text that fails the test.
// Later tests change the store and then compare its name lookups with a plain walk from the head,
// where the newest record stands.
class Flags : public VmTest {
protected:
    void SetUp() override {
        VmTest::SetUp();
        ASSERT_EQ(load("x = 0\n"), 1);
    }

    // Runs `code`; an assert in it fails the test through the console.
    void run(const std::string &code) {
        // VM_Execute returns 1 even when the script raises an error, so the empty console is the
        // real check. It is cleared first so that earlier output cannot fail this run.
        clear();
        ASSERT_EQ(VM_Execute(0, code.c_str()), 1);
        EXPECT_EQ(host.console, "") << code;
    }
};

TEST_F(Flags, SetKeepsTheExpirationOnlyWhenTheArgumentIsNegative) {
    // A missing expiration acts like a negative one: 'a' keeps its 3 through the second SetBool,
    // while an explicit 0 replaces it. A new flag has nothing to keep, so -4 on 'b' ends as 0.
    run("flags.SetBool('a', true, 3) flags.SetBool('a', false)\n"
        "assert(flags.GetExpiration('a') == 3 and flags.GetInteger('a') == 0)\n"
        "flags.SetBool('a', false, 0) assert(flags.GetExpiration('a') == 0)\n"
        "flags.SetInteger('b', 1, -4) assert(flags.GetExpiration('b') == 0)\n"
        "flags.SetInteger('c', 5) assert(flags.GetBool('c') and flags.GetInteger('c') == 5)\n"
        "flags.SetInteger('c', 6, 9) flags.SetInteger('c', 7)\n"
        "assert(flags.GetExpiration('c') == 9 and flags.GetInteger('c') == 7)");
    EXPECT_EQ(flag_count(), 3);
}

TEST_F(Flags, GetBoolIsSignedAndUnknownNamesReadAsZeroWithoutBeingMade) {
    // A flag counts as true only above zero, so 2 reads true and -1 reads false.
    run("flags.SetInteger('two', 2) flags.SetInteger('minus', -1)\n"
        "assert(flags.GetBool('two') == true and flags.GetBool('minus') == false)\n"
        "assert(flags.GetInteger('none') == 0 and flags.GetExpiration('none') == 0)\n"
        "assert(flags.GetBool('none') == false)");
    EXPECT_EQ(flag_count(), 2);
    EXPECT_EQ(flag_index("none"), -1);
    EXPECT_EQ(VM_GetFlag("two"), 2);
    EXPECT_EQ(VM_GetFlag("none"), 0);
    EXPECT_EQ(VM_GetFlag(nullptr), 0);
}

TEST_F(Flags, RemoveExpiredTakesFlagsFromOneUpToItsArgument) {
    struct Case {
        int n;
        int removed;
        const char *left; // names still set, newest first
    } cases[] = {{3, 2, "e5 e0"}, {0, 0, "e5 e3 e2 e0"}, {-1, 0, "e5 e3 e2 e0"}, {5, 3, "e0"}};
    for (const Case &c : cases) {
        // The removed range is 1 to n. For n = 3 the flags expiring at 2 and 3 go and "e5 e0"
        // stays; expiration 0 is outside every range, and n = -1 makes the range empty.
        flag_clear();
        run("for _, e in ipairs({0, 2, 3, 5}) do flags.SetInteger('e' .. e, 1, e) end\n"
            "removed = flags.RemoveExpired(" + std::to_string(c.n) + ")");
        // The global that the previous chunk set is still there, since both chunks run in the same
        // Lua state. Passing it as the assert's message prints the actual count on failure.
        run("assert(removed == " + std::to_string(c.removed) + ", removed)");
        std::string left;
        flag_for_each([&left](const game_flag &flag) { left += (left.empty() ? "" : " ") + std::string(flag.name); });
        EXPECT_EQ(left, c.left) << c.n;
    }
}

TEST_F(Flags, NamesAgreeingOnTheirFirst63CharactersAreOneFlag) {
    std::string base(63, 'n');
    // Both names are cut to the same 63 characters, so the second call overwrites 1 with 2 instead
    // of adding a flag.
    run("flags.SetInteger('" + base + "x', 1) flags.SetInteger('" + base + "y', 2)");
    EXPECT_EQ(flag_count(), 1);
    EXPECT_EQ(flag_value(base.c_str()), 2);
    EXPECT_EQ(std::string(flag_at(0)->name), base);
    EXPECT_EQ(flag_value((base.substr(0, 62) + "N").c_str()), 0) << "case matters";
}

TEST_F(Flags, NewFlagsGoToTheHeadAndRemoveTakesOne) {
    flag_set("old", 1, 0);
    flag_set("new", 2, 0);
    EXPECT_EQ(flag_index("new"), 0);
    EXPECT_EQ(flag_index("old"), 1);
    flag_remove("new");
    // Removing an unknown name must change nothing; the count below stays at 1.
    flag_remove("not there");
    EXPECT_EQ(flag_index("old"), 0);
    EXPECT_EQ(flag_count(), 1);
}

TEST_F(Flags, WrongArgumentsAreLuaErrorsAndNeverReachTheStore) {
    const char *calls[] = {"flags.SetBool(nil, true)", "flags.GetInteger(nil)", "flags.SetBool('a', 1)",
                           "flags.GetBool()", "flags.SetInteger(5, 1)"};
    for (const char *call : calls) {
        clear();
        // Lua often converts numbers to strings, but here 5 is refused as a name, as 1 is refused
        // as a boolean.
        ASSERT_EQ(VM_Execute(0, call), 1);
        EXPECT_NE(host.console.find("*** VM ERROR: "), std::string::npos) << call;
        EXPECT_EQ(host.commands.size(), 1u) << call << ": a script error is fatal";
    }
    EXPECT_EQ(flag_count(), 0);
}

// ---- the name index -----------------------------------------------------

// Every lookup must find what a walk from the head finds: the first record
// of its name, at that record's position.
void expect_lookups_match_a_walk(const char *when) {
    std::map<std::string, int32_t> first;
    for (int32_t n = 0; const game_flag *flag = flag_at(n); ++n) {
        // emplace keeps the entry already there, so a repeated name yields its first position: a
        // name at 0 and 2 gives 0 both times.
        int32_t at = first.emplace(flag->name, n).first->second;
        EXPECT_EQ(flag_find(flag->name), flag_at(at)) << flag->name << " " << when;
        EXPECT_EQ(flag_index(flag->name), at) << flag->name << " " << when;
    }
}

void expect_gone(const char *name, const char *when) {
    EXPECT_EQ(flag_find(name), nullptr) << name << " " << when;
    EXPECT_EQ(flag_index(name), -1) << name << " " << when;
    EXPECT_EQ(VM_GetFlag(name), 0) << name << " " << when;
}

void restore_flag(const char *name, int32_t value, int32_t expiration) {
    vm_flag_element element{};
    // The element starts zeroed and the copy stops one byte short of the array, so an overlong
    // name is cut but still terminated.
    std::strncpy(element.name, name, sizeof element.name - 1);
    element.value = value;
    element.expiration = expiration;
    ASSERT_EQ(VM_Restore_Element(VM_ELEMENT_FLAG, &element), 1);
}

TEST_F(Flags, LookupsFollowEverySetRemoveExpiryAndRestore) {
    std::string long_name(70, 'L');
    // i % 4 gives each expiration from 0 to 3 five names. RemoveExpired(2) therefore takes five
    // with 1 and five with 2, while f19, with 3, survives.
    for (int i = 0; i < 20; ++i)
        flag_set(("f" + std::to_string(i)).c_str(), i, i % 4);
    flag_set(long_name.c_str(), 70, 0);
    flag_set("f3", 33, -1); // an existing flag: found, not added
    expect_lookups_match_a_walk("after set");
    EXPECT_EQ(flag_count(), 21);
    EXPECT_EQ(VM_GetFlag("f3"), 33);
    EXPECT_EQ(VM_GetFlag((long_name + "tail").c_str()), 70) << "named by its first 63 characters";

    flag_remove("f0");
    flag_remove(long_name.substr(0, 63).c_str());
    expect_lookups_match_a_walk("after remove");
    expect_gone("f0", "after remove");
    expect_gone(long_name.c_str(), "after remove");

    run("assert(flags.RemoveExpired(2) == 10)"); // expirations 1 and 2
    expect_lookups_match_a_walk("after expiry");
    expect_gone("f1", "after expiry");
    expect_gone("f18", "after expiry");
    EXPECT_EQ(VM_GetFlag("f19"), 19);

    // Beginning a restore empties the store. Elements then go in at the head, so r1, restored
    // first, ends at index 1 behind f19.
    ASSERT_EQ(VM_Restore_Begin(), 1);
    expect_gone("f19", "after the restore began");
    restore_flag("r1", 1, 0);
    restore_flag("f19", 2, 0);
    expect_lookups_match_a_walk("after restore");
    EXPECT_EQ(VM_GetFlag("f19"), 2);
    EXPECT_EQ(flag_index("r1"), 1);
    run("flags.SetInteger('r1', 5)");
    EXPECT_EQ(flag_count(), 2);
    EXPECT_EQ(VM_GetFlag("r1"), 5);
}

TEST_F(Flags, ASaveHoldingOneNameTwiceReadsTheNewerUntilItIsRemoved) {
    // Restore inserts without looking: a damaged save can hold a name twice.
    // The one nearer the head answers, and removing it uncovers the other.
    ASSERT_EQ(VM_Restore_Begin(), 1);
    restore_flag("twice", 1, 4);
    restore_flag("other", 9, 0);
    restore_flag("twice", 2, 0);
    EXPECT_EQ(VM_GetFlag("twice"), 2);
    expect_lookups_match_a_walk("two of a name");
    run("assert(flags.RemoveExpired(4) == 1)"); // the older one goes
    EXPECT_EQ(VM_GetFlag("twice"), 2);
    // A third record now hides the value 2 again; removing by name takes just the newest, so 2
    // answers once more.
    restore_flag("twice", 3, 0);
    flag_remove("twice");
    EXPECT_EQ(VM_GetFlag("twice"), 2);
    expect_lookups_match_a_walk("after removing the newer");
    flag_remove("twice");
    expect_gone("twice", "after removing both");
    EXPECT_EQ(flag_count(), 1);
}

TEST_F(Flags, AFlagRemovedDuringAWalkByNumberLeavesTheRestFindable) {
    // The dialog walks the store by number and may delete the row it shows.
    for (const char *name : {"a", "b", "c", "d"})
        flag_set(name, 1, 0);
    std::string walked;
    for (int32_t n = 0; const game_flag *flag = flag_at(n);) {
        // Copied because the record, and the name in it, may be gone after the removal below.
        std::string name = flag->name;
        walked += name;
        if (name == "c") {
            flag_remove(flag->name); // the walk's own record
            expect_gone("c", "inside the walk");
            expect_lookups_match_a_walk("inside the walk");
            // n stays put, because the next record has moved into this position: with d, c, b, a,
            // removing c at 1 brings b to 1. Advancing would skip b.
            continue;
        }
        EXPECT_EQ(flag_find(name.c_str()), flag);
        ++n;
    }
    EXPECT_EQ(walked, "dcba");
    EXPECT_EQ(flag_count(), 3);
    expect_lookups_match_a_walk("after the walk");
}

TEST_F(Flags, LoadingAnotherScriptKeepsTheFlags) {
    run("flags.SetBool('kept', true, 2)");
    ASSERT_EQ(load("y = 1\n", "other"), 1);
    // SetBool stores true as the integer 1, which is what the host reads back.
    EXPECT_EQ(VM_GetFlag("kept"), 1);
    EXPECT_EQ(flag_expiration("kept"), 2);
}

} // namespace
