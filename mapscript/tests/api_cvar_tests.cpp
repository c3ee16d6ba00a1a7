// api_cvar_tests.cpp - the script class `cvar`: find versus create, number
// and text values, the 255-character cut and nil names.
#include "api_test_host.h"

#include "api/vm_cvar.h"

#include <string>

namespace {

using ApiCvar = ApiTest;

TEST_F(ApiCvar, AKnownVariableIsFoundAndLeftAlone) {
    ms_cvar *record = world.add_host_cvar("sv_gravity", "800", 800.0f);
    EXPECT_EQ(eval("cvar('sv_gravity').value, cvar('sv_gravity').string"), "800 | 800");
    // Each cvar(...) expression looks the name up again, hence two lookups. The absence of
    // cvar_register shows that nothing was created.
    EXPECT_EQ(take_calls(), "cvar_get(sv_gravity) ; cvar_get(sv_gravity)");
    EXPECT_STREQ(record->string, "800");
}

// The rows share one world and run in order. The host is asked for the name first, and
// cvar_register follows only when it was not found. A number is stored as text with six decimals
// (0.75 gives "0.750000"), while a text's value is its leading whole number: '0.75' gives 0 and
// '12 monkeys' gives 12.
TEST_F(ApiCvar, ConstructorsOverwriteOrCreate) {
    world.add_host_cvar("known", "1", 1.0f);
    struct Case {
        const char *code;
        const char *name;
        const char *text;
        float value;
        const char *calls;
    } cases[] = {
        {"cvar('fresh')", "fresh", "", 0.0f, "cvar_get(fresh) ; cvar_register(fresh)"},
        {"cvar('half', 0.75)", "half", "0.750000", 0.75f, "cvar_get(half) ; cvar_register(half)"},
        {"cvar('text', '0.75')", "text", "0.75", 0.0f, "cvar_get(text) ; cvar_register(text)"},
        {"cvar('known', 2.5)", "known", "2.500000", 2.5f, "cvar_get(known)"},
        {"cvar('known', '12 monkeys')", "known", "12 monkeys", 12.0f, "cvar_get(known)"},
    };
    for (const Case &c : cases) {
        // Reading the call log also empties it, so this drops earlier calls and the check below
        // sees only this row's.
        take_calls();
        ASSERT_EQ(run(c.code), "") << c.code;
        EXPECT_EQ(take_calls(), c.calls) << c.code;
        ms_cvar *record = world.cvars[c.name];
        // Looking up a missing name with [] yields a null record, so this has to stop the test
        // before the fields are read.
        ASSERT_NE(record, nullptr) << c.code;
        EXPECT_STREQ(record->string, c.text) << c.code;
        EXPECT_EQ(record->value, c.value) << c.code;
    }
    EXPECT_EQ(world.cvars["fresh"]->flags, MS_CVAR_FLAGS_SCRIPT);
    EXPECT_STREQ(world.cvars["fresh"]->name, "fresh");
    ASSERT_EQ(run("cvar('fresh')"), "");
    EXPECT_EQ(take_calls(), "cvar_get(fresh)") << "the second time the host finds it";
}

TEST_F(ApiCvar, PropertyWrites) {
    // c is a script global and lives on between run() and eval(), so the lines below work on the
    // same object. The value stays 0.5; it is not read back from "0.500000", which would give 0.
    ASSERT_EQ(run("c = cvar('speed'); c.value = 0.5"), "");
    EXPECT_EQ(eval("c.string, c.value"), "0.500000 | 0.5");
    // The text is kept whole, leading blanks included; only the value is cut down to -42.
    ASSERT_EQ(run("c.string = '  -42.9 knots'"), "");
    EXPECT_EQ(eval("c.string, c.value"), "  -42.9 knots | -42");
    // 300 characters are cut to 255, and the value is 0 because the text has no leading digits.
    ASSERT_EQ(run("c.string = string.rep('a', 300)"), "");
    EXPECT_EQ(std::string(world.cvars["speed"]->string), std::string(255, 'a'));
    EXPECT_EQ(eval("c.value"), "0");
}

TEST_F(ApiCvar, NilNamesAndTextsAreRefused) {
    // A nil second argument is not taken as a missing one, and the number 5 is not turned into a
    // name, although Lua often converts numbers to strings.
    const char *refused[] = {"cvar(nil)", "cvar(nil, 1)", "cvar('x', nil)", "cvar(5)"};
    for (const char *code : refused)
        EXPECT_NE(run(code).find("no form of cvar takes"), std::string::npos) << code;
    EXPECT_NE(run("cvar('x').string = nil").find("property 'string' of cvar takes string, got nil"),
              std::string::npos);
    EXPECT_EQ(take_calls(), "cvar_get(x) ; cvar_register(x)") << "only the last line's own cvar('x')";
}

// A script arrives with a downloaded modification: it must not switch its
// own budgets off or choose the debugger's token, whichever way it writes.
TEST_F(ApiCvar, ScriptsCannotSetOrCreateTheOperatorsSettings) {
    ms_cvar *budget = world.add_host_cvar("ms_script_budget_ms", "5000", 5000.0f);
    ms_cvar *token = world.add_host_cvar("ms_debug_token", "operator", 0.0f);
    // Covers both constructors with a value, both property writes, a name in mixed case, and names
    // that do not exist yet. For those last ones even the form without a value is refused, since
    // it would create the record.
    const char *refused[] = {
        "cvar('ms_script_budget_ms', 0)",
        "cvar('ms_script_budget_ms', '0')",
        "cvar('ms_debug_token', 'mine')",
        "cvar('MS_Script_Budget_ms', 0)",
        "c = cvar('ms_script_budget_ms'); c.value = 0",
        "c = cvar('ms_debug_token'); c.string = 'mine'",
        "cvar('ms_script_memory_mb')",    // missing: a record of value 0 would be made
        "cvar('ms_script_memory_mb', 0)", // missing, with a value
        "cvar('ms_debug_port', '4711')",
    };
    for (const char *code : refused) {
        take_calls();
        std::string error = run(code);
        EXPECT_NE(error.find("the ms_ settings belong to the server operator; scripts cannot set or create them"),
                  std::string::npos)
            << code << ": " << error;
        // The refusal has to reach the script as an ordinary error message with its own wording.
        EXPECT_EQ(error.find("C++ exception"), std::string::npos) << error;
        // Only registering is ruled out; a lookup may appear in the log.
        EXPECT_EQ(take_calls().find("cvar_register"), std::string::npos) << code;
        EXPECT_EQ(budget->value, 5000.0f) << code;
        EXPECT_STREQ(budget->string, "5000") << code;
        EXPECT_STREQ(token->string, "operator") << code;
        // count() asks without inserting; [] would add the very entry whose absence is checked.
        EXPECT_EQ(world.cvars.count("ms_script_memory_mb"), 0u) << code;
        EXPECT_EQ(world.cvars.count("ms_debug_port"), 0u) << code;
    }
    // A caught refusal changes nothing either, and the script goes on.
    EXPECT_EQ(eval("pcall(cvar, 'ms_script_budget_ms', 0), cvar('ms_script_budget_ms').value"), "false | 5000");
    // Reading is allowed, and names that only begin alike are the script's.
    EXPECT_EQ(eval("cvar('ms_debug_token').string"), "operator");
    // The reserved prefix is the full "ms_", underscore included, so "msx", "m_s" and "ms" fall
    // outside it.
    ASSERT_EQ(run("cvar('msx', 1); cvar('m_s', 2); cvar('ms', 3)"), "");
    EXPECT_EQ(world.cvars["msx"]->value, 1.0f);
}

// Leading blanks and one sign are accepted, then digits up to the first other character; without
// digits the result is 0. Numbers beyond 32 bits stop at the nearest limit. The lowest limit is
// written as -2147483647 - 1 because 2147483648 does not fit an int.
TEST(LeadingWholeNumber, ReadsLikeTheConsoleDoes) {
    struct Case {
        const char *text;
        int32_t value;
    } cases[] = {
        {"12", 12},          {"12abc", 12},       {"  \t-7x", -7}, {"+3", 3},
        {"0.5", 0},          {"abc", 0},          {"", 0},         {"-", 0},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leading_whole_number(c.text), c.value) << c.text;
}

} // namespace
