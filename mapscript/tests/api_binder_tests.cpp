// api_binder_tests.cpp - the script binder on a small class of its own:
// overload choice, mismatch errors, properties, methods, operators, several
// results, namespaces and C++ exceptions.
#include "binder/binder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Small value type with one property scripts may write (amount) and one they can only change
// through the step method (steps). The free functions below stand in for constructors, accessors
// and operators, so the binder is tested without member functions.
struct counter {
    float amount;
    int32_t steps;
};

counter counter_new() { return counter{0.0f, 0}; }
counter counter_from(float amount) { return counter{amount, 0}; }
// Returns a new value, so a script object built from another shares nothing with it.
counter counter_copy(const counter &other) { return other; }
float get_amount(const counter &c) { return c.amount; }
void set_amount(counter &c, float amount) { c.amount = amount; }
int32_t get_steps(const counter &c) { return c.steps; }
void step(counter &c, int32_t by) { c.steps += by; }
// The counter must be the left operand. Lua passes operands in source order, so counter() + 1
// fits, while 1 + counter() arrives as (number, counter) and is a mismatch.
counter plus(const counter &c, float n) { return counter{c.amount + n, c.steps}; }
// Compares content, so two separate script objects with equal fields are equal under ==.
bool same(const counter &a, const counter &b) { return a.amount == b.amount && a.steps == b.steps; }
const char *describe(const counter &) { return "a counter"; }

const char *kind_of_int(int32_t) { return "integer"; }
// A plain const char * parameter accepts nil and receives it as a null pointer, hence the test
// before use.
const char *kind_of_text(const char *t) { return t ? "text" : "nil text"; }
const char *kind_of_two(int32_t, const counter *c) { return c ? "two with counter" : "two with nil"; }
const char *kind_of_bool(bool b) { return b ? "true" : "false"; }
// binder::text takes a string but no nil, so the body can use chars without a null test:
// strict(nil) ends in a mismatch error before this runs.
const char *kind_of_strict(binder::text t) { return t.chars; }
// The body does nothing because the conversion of the argument is what is tested: 2.9 arrives as
// 2, 1e300 as 2147483647 and NaN as 0.
int32_t truncate(int32_t n) { return n; }
// A tuple becomes several Lua results in order. The null text becomes a nil that still counts as a
// result.
std::tuple<int32_t, counter, const char *> three() { return {7, counter{1.5f, 2}, nullptr}; }
// The binder has to catch this and raise it as a Lua error, which run() then returns as text.
void throws() { throw std::runtime_error("bad thing"); }
int32_t in_table() { return 42; }

// Gives each test a fresh Lua state with only the base library and the bindings below, so globals
// set by one test can't reach another.
class Binder : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaopen_base(L);
        // Opening the library directly from C leaves its results on the stack; clearing them lets
        // a test expect a stack height of zero later.
        lua_settop(L, 0);
        // Registration runs in protected mode, so a Lua error in it gives a non-zero status and
        // fails the test instead of ending the process.
        ASSERT_EQ(lua_cpcall(L, &register_all, nullptr), 0);
    }
    void TearDown() override { lua_close(L); }

    // Static, with the signature of a Lua C function, as lua_cpcall requires. The order of
    // registration matters: mismatch messages list the forms of a name in this order, and the
    // tests compare that text.
    static int register_all(lua_State *L) {
        binder::class_def<counter>(L, "counter")
            .constructor(counter_new)
            .constructor(counter_from)
            .constructor(counter_copy)
            .read_write("amount", get_amount, set_amount)
            .read_only("steps", get_steps)
            .method("step", step)
            .metamethod(binder::meta::add, plus)
            .metamethod(binder::meta::eq, same)
            .metamethod(binder::meta::tostring, describe);
        // Without a name the functions become globals. The four forms of kind share one name and
        // are told apart by argument count and kinds.
        binder::module(L)
            .function("kind", kind_of_int)
            .function("kind", kind_of_text)
            .function("kind", kind_of_two)
            .function("kind", kind_of_bool)
            .function("strict", kind_of_strict)
            .function("truncate", truncate)
            .function("three", three)
            .function("throws", throws);
        // With a name the function lands in a table, and error messages carry the full path, as in
        // space.answer.
        binder::module(L, "space").function("answer", in_table);
        return 0;
    }

    // Runs `code`; returns "" on success, else the error message.
    std::string run(const std::string &code) {
        // A compile error and a runtime error each leave one message on the stack, so both are
        // handled alike. No results are kept, which is why eval() goes through a global.
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            // Copied before the pop, since Lua may free the string once it is off the stack.
            std::string message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        return "";
    }

    // The value of the expression as text (tostring).
    std::string eval(const std::string &expression) {
        // The value is turned into text inside the script, so bound __tostring metamethods take
        // part. tostring uses just its first argument, so this helper suits single values.
        std::string error = run("result = tostring(" + expression + ")");
        if (!error.empty())
            return "error: " + error;
        lua_getglobal(L, "result");
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }

    lua_State *L = nullptr;
};

// Covers the choice of form and the conversion of arguments. kind(nil) reaches the text form
// because among the one-argument forms only that one accepts nil, and counter(counter(4)) picks
// the copy form over the number form.
TEST_F(Binder, PicksTheFormByCountAndKinds) {
    struct Case {
        const char *expression;
        const char *value;
    } cases[] = {
        {"kind(1)", "integer"},
        {"kind('x')", "text"},
        {"kind(nil)", "nil text"},
        {"kind(1, counter())", "two with counter"},
        {"kind(1, nil)", "two with nil"},
        {"kind(false)", "false"},
        {"strict('ok')", "ok"},
        {"truncate(2.9)", "2"},
        {"truncate(-2.9)", "-2"},
        {"truncate(1e300)", "2147483647"},
        {"truncate(-1e300)", "-2147483648"},
        {"truncate(0/0)", "0"},
        {"counter().amount", "0"},
        {"counter(2.5).amount", "2.5"},
        {"counter(counter(4)).amount", "4"},
        {"space.answer()", "42"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eval(c.expression), c.value) << c.expression;
}

// Lua's usual exchange between strings and numbers is not applied: kind('1', 2) is refused
// although '1' looks like a number. In c.step(5) the dot passes no object, so 5 is checked in the
// place of the counter.
TEST_F(Binder, MismatchNamesTheFunctionAndTheKindsItGot) {
    struct Case {
        const char *code;
        const char *message;
    } cases[] = {
        {"kind('1', 2)", "no form of kind takes (string, number); forms: kind(integer), kind(string or nil), "
                         "kind(integer, counter or nil), kind(boolean)"},
        {"kind()", "no form of kind takes (); forms: "},
        {"strict(nil)", "no form of strict takes (nil); forms: strict(string)"},
        {"truncate('5')", "no form of truncate takes (string)"},
        {"counter('x')", "no form of counter takes (string); forms: counter(), counter(number), counter(counter)"},
        {"counter(1, 2)", "no form of counter takes (number, number)"},
        {"space.answer(1)", "no form of space.answer takes (number); forms: space.answer()"},
        {"local c = counter(); c.step(5)", "no form of counter:step takes (number); forms: counter:step(counter, integer)"},
        {"local x = 1 + counter()", "no form of counter.__add takes (number, counter)"},
    };
    for (const Case &c : cases) {
        std::string error = run(c.code);
        // Searches for a part of the text because Lua puts the chunk position in front, and
        // several expected messages give just the beginning.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.code << " gave: " << error;
    }
}

// The global c outlives each run() call, so the steps build on each other: the two step calls add
// 2 and 3 to zero, giving 5.
TEST_F(Binder, PropertiesReadWriteAndRefuse) {
    EXPECT_EQ(run("c = counter(1); c.amount = 3.5; c:step(2); c:step(3)"), "");
    EXPECT_EQ(eval("c.amount"), "3.5");
    EXPECT_EQ(eval("c.steps"), "5");
    // Reading an unknown property gives nil without an error, unlike writing one, which is refused
    // below.
    EXPECT_EQ(eval("c.nothing"), "nil");
    struct Case {
        const char *code;
        const char *message;
    } cases[] = {
        {"c.steps = 1", "property 'steps' is read-only in counter"},
        {"c.nothing = 1", "no property 'nothing' to write in counter"},
        {"c.amount = 'x'", "property 'amount' of counter takes number, got string"},
        {"c.amount = nil", "property 'amount' of counter takes number, got nil"},
        {"setmetatable(c, {})", "bad argument #1 to 'setmetatable' (table expected, got userdata)"},
    };
    for (const Case &c : cases) {
        std::string error = run(c.code);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.code << " gave: " << error;
    }
    // Scripts get the class name in place of the metatable, so they can't reach the metamethods
    // and change them.
    EXPECT_EQ(eval("getmetatable(c)"), "counter") << "the metatable stays hidden";
}

TEST_F(Binder, OperatorsAndTextForm) {
    EXPECT_EQ(eval("(counter(1) + 2).amount"), "3");
    EXPECT_EQ(eval("counter(1) == counter(1)"), "true");
    EXPECT_EQ(eval("counter(1) == counter(2)"), "false");
    EXPECT_EQ(eval("counter(1)"), "a counter");
}

// Changing b to 9 must leave a at 1, which holds only if the copy constructor made a separate
// object.
TEST_F(Binder, ObjectsAreCopiesAndKindsAreChecked) {
    EXPECT_EQ(run("a = counter(1); b = counter(a); b.amount = 9"), "");
    EXPECT_EQ(eval("a.amount"), "1");
    // A plain table or a proxy made by the base library is no counter.
    EXPECT_NE(run("kind(1, {})").find("no form of kind takes (number, table)"), std::string::npos);
    // newproxy(true) makes a userdata with a metatable of its own, so neither being a userdata nor
    // having a metatable is enough to pass as a counter.
    EXPECT_NE(run("kind(1, newproxy(true))").find("no form of kind takes (number, userdata)"), std::string::npos);
}

TEST_F(Binder, SeveralResultsAndNilText) {
    EXPECT_EQ(run("n, c, t = three()"), "");
    EXPECT_EQ(eval("n"), "7");
    EXPECT_EQ(eval("c.amount"), "1.5");
    EXPECT_EQ(eval("t"), "nil");
    // select counts the trailing nil too; had it been dropped, the count would be 2.
    EXPECT_EQ(eval("select('#', three())"), "3");
}

TEST_F(Binder, CppExceptionBecomesLuaError) {
    std::string error = run("throws()");
    EXPECT_NE(error.find("bad thing"), std::string::npos) << error;
    // An exception turned into an error must leave nothing behind on the Lua stack once run() has
    // popped the message.
    EXPECT_EQ(lua_gettop(L), 0);
}

} // namespace
