// script_reference_tests.cpp - the reference agrees with the registration,
// the committed docs are current, and the annotation file declares every
// registered name as valid Lua.
#include "reference/script_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

using script_reference::entry;

// The function-local static runs collect() once, on the first call. Every test then reads the same
// vector, which is never changed, so the pointers find() returns stay valid until the program
// ends.
const std::vector<entry> &api() {
    static const std::vector<entry> collected = script_reference::collect();
    return collected;
}

// Linear search by the qualified spelling, so a method needs its colon ("vector:length") and a
// property its dot ("entity.classname"). An unknown name gives nullptr.
const entry *find(const std::string &qualified) {
    for (const entry &e : api())
        if (e.qualified == qualified)
            return &e;
    return nullptr;
}

// Binary mode keeps line endings as they are on disk, so comparisons are byte for byte. A file
// that cannot be opened gives "", which the currency test then reports as a mismatch.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScriptReference, KindsComeFromTheRegistration) {
    ASSERT_FALSE(api().empty());
    const entry *angles = find("AngleVectors");
    ASSERT_NE(angles, nullptr);
    // The count is asserted first because the next lines index forms[0]; going on with an empty
    // vector would read out of bounds.
    ASSERT_EQ(angles->forms.size(), 1u);
    EXPECT_EQ(angles->forms[0].params, std::vector<std::string>{"vector"});
    EXPECT_EQ(angles->forms[0].results, (std::vector<std::string>{"vector", "vector", "vector"}));
    const entry *message_box = find("MessageBox");
    ASSERT_NE(message_box, nullptr);
    // Overloads are gathered under one entry, so a name with three registered signatures is a
    // single entry with three forms.
    EXPECT_EQ(message_box->forms.size(), 3u);
    const entry *classname = find("entity.classname");
    ASSERT_NE(classname, nullptr);
    EXPECT_FALSE(classname->writable);
    EXPECT_TRUE(find("entity.targetname")->writable);
    const entry *add = find("vector.__add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->forms[1].params, std::vector<std::string>{"vector"}); // the object itself is not a parameter
    EXPECT_NE(find("flags.SetBool"), nullptr);
    EXPECT_NE(find("vector:length"), nullptr);
}

// Every registered name is described and every description is registered.
TEST(ScriptReference, RegistrationAndDescriptionsAgree) {
    std::vector<std::string> problems = script_reference::problems(api(), script_reference::descriptions());
    // The problems are joined one per line, so that a failure prints the names to mend and not
    // just a false condition.
    std::string listed;
    for (const std::string &p : problems)
        listed += p + "\n";
    EXPECT_TRUE(problems.empty()) << listed;
}

// Starts from the real descriptions, takes two out and adds three bad ones, so each kind of
// disagreement shows up among otherwise matching data. The lists are compared whole: wording,
// order and the absence of further problems all count.
TEST(ScriptReference, DisagreementsAreNamed) {
    std::vector<script_reference::description> docs;
    for (const auto &d : script_reference::descriptions())
        if (std::string(d.name) != "SetBits" && std::string(d.name) != "ClearBits")
            docs.push_back(d);
    // ClearBits takes two parameters and this names only "bits", hence "form 1 takes 2 parameters,
    // its description names 1". Forms are numbered from 1 in the message.
    docs.push_back({"ClearBits", "bits", "", "one parameter too few"});
    docs.push_back({"NoSuchFunction", "", "", "not registered"});
    // The class vector is registered but has no member w; a known owner does not make a
    // description match.
    docs.push_back({"vector.w", "", "", "not registered either"});
    std::vector<std::string> problems = script_reference::problems(api(), docs);
    EXPECT_EQ(problems, (std::vector<std::string>{"no description of SetBits",
                                                  "ClearBits form 1 takes 2 parameters, its description names 1",
                                                  "described but not registered: NoSuchFunction",
                                                  "described but not registered: vector.w"}));
}

// Every function, method and class has an example (the docs' tests run
// them), and no example is of a name the API lacks.
TEST(ScriptReference, EveryFunctionAndClassHasAnExample) {
    std::vector<std::string> problems = script_reference::example_problems(api(), script_reference::examples());
    std::string listed;
    for (const std::string &p : problems)
        listed += p + "\n";
    EXPECT_TRUE(problems.empty()) << listed;
}

TEST(ScriptReference, MissingAndStrayExamplesAreNamed) {
    std::vector<script_reference::example> codes;
    for (const auto &e : script_reference::examples())
        if (std::string(e.name) != "SetBits" && std::string(e.name) != "vector:dot" && std::string(e.name) != "cvar")
            codes.push_back(e);
    codes.push_back({"cvar", ""}); // an empty example is none
    codes.push_back({"vector.x", "assert(vector(1, 2, 3).x == 1)\n"}); // a property may have one
    codes.push_back({"NoSuchFunction", "NoSuchFunction()\n"});
    std::vector<std::string> problems = script_reference::example_problems(api(), codes);
    EXPECT_EQ(problems, (std::vector<std::string>{"no example of SetBits", "no example of vector:dot",
                                                  "no example of cvar",
                                                  "an example of a name not registered: NoSuchFunction"}));
}

TEST(ScriptReference, CommittedDocsAreCurrent) {
    const std::string fix = "; rebuild them with: cmake --build <build folder> --target script_reference_docs";
    // NW_SOURCE_DIR must be a string literal, since it is joined to the path by literal
    // concatenation. EXPECT lets one run report both files when both are stale.
    EXPECT_EQ(read_file(NW_SOURCE_DIR "/docs/script-api.md"), script_reference::markdown(api()))
        << "docs/script-api.md is out of date" << fix;
    EXPECT_EQ(read_file(NW_SOURCE_DIR "/docs/nightwell-api.lua"), script_reference::lua_annotations(api()))
        << "docs/nightwell-api.lua is out of date" << fix;
}

// The annotation file is Lua; run, it declares every registered global,
// class, table function and method, and its comments carry every property
// and arithmetic operator.
TEST(ScriptReference, AnnotationsDeclareEveryRegisteredName) {
    std::string text = script_reference::lua_annotations(api());
    // rfind with position 0 can only match at the very start, so this means "begins with".
    ASSERT_EQ(text.rfind("---@meta\n", 0), 0u);
    // No standard libraries are opened in this state, so the annotation file has to run on the
    // bare language; a call to something like setmetatable would fail here.
    lua_State *L = luaL_newstate();
    // Loading only compiles and leaves the chunk on the stack for lua_pcall to run. On failure the
    // error message is on top instead, which is what lua_tostring prints.
    ASSERT_EQ(luaL_loadbuffer(L, text.data(), text.size(), "nightwell-api.lua"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    // Tells whether a global, or a field of a global table when `field` is not empty, has a value
    // other than nil. Each path leaves the stack as it found it.
    auto declared = [L](const std::string &table, const std::string &field) {
        lua_getglobal(L, table.c_str());
        if (!field.empty()) {
            // lua_getfield on nil would raise a Lua error outside any protected call, and that
            // ends the process. A missing table is therefore answered with false first.
            if (!lua_istable(L, -1)) {
                lua_pop(L, 1);
                return false;
            }
            lua_getfield(L, -1, field.c_str());
            // Takes the table out from under the field's value, so that one value is left in both
            // cases and the single pop below fits.
            lua_remove(L, -2);
        }
        bool present = !lua_isnil(L, -1);
        lua_pop(L, 1);
        return present;
    };
    for (const entry &e : api()) {
        switch (e.what) {
        case binder::member::function:
            // An empty owner marks a global function; otherwise the name is looked up in its
            // table, as SetBool in flags.
            EXPECT_TRUE(e.owner.empty() ? declared(e.name, "") : declared(e.owner, e.name)) << e.qualified;
            break;
        case binder::member::constructor:
            EXPECT_TRUE(declared(e.qualified, "")) << e.qualified;
            // The newline in the pattern ends the name, so a class whose name merely begins alike
            // does not count.
            EXPECT_NE(text.find("---@class " + e.qualified + "\n"), std::string::npos) << e.qualified;
            break;
        case binder::member::method:
            EXPECT_TRUE(declared(e.owner, e.name)) << e.qualified;
            break;
        case binder::member::property:
            // A property's kind is the first result of its first form. The closing space ends the
            // kind, so a longer one with the same start does not match.
            EXPECT_NE(text.find("---@field " + e.name + " " + e.forms[0].results[0] + " "), std::string::npos)
                << e.qualified;
            break;
        case binder::member::operator_:
            // A language server knows the arithmetic operators; == and
            // tostring() need no declaration.
            if (e.name != "__eq" && e.name != "__tostring") {
                // substr(2) drops the two underscores: "__add" is looked for as "---@operator
                // add(".
                EXPECT_NE(text.find("---@operator " + e.name.substr(2) + "("), std::string::npos) << e.qualified;
            }
            break;
        }
    }
    lua_close(L);
}

TEST(ScriptReference, HelpOfOneNameAndOfAClass) {
    // The whole text is compared: the signature line, then the description indented by two spaces.
    EXPECT_EQ(script_reference::help(api(), "SetBits"), "SetBits(bits: integer, mask: integer) -> integer\n  bits OR mask.\n");
    std::string vector_help = script_reference::help(api(), "vector");
    EXPECT_NE(vector_help.find("vector(x: number, y: number, z: number) -> vector\n"), std::string::npos);
    EXPECT_NE(vector_help.find("vector:length() -> number\n"), std::string::npos);
    // Operators are shown as a script writes them, not under their "__add" names.
    EXPECT_NE(vector_help.find("vector + n: number -> vector\n"), std::string::npos);
    // A method is also found when asked for with a dot, and gives the same text.
    EXPECT_EQ(script_reference::help(api(), "vector.length"), script_reference::help(api(), "vector:length"));
    EXPECT_EQ(script_reference::help(api(), "NoSuchName"), "");
    EXPECT_EQ(script_reference::help(api(), "flags").rfind("flags.SetBool(name: string, value: boolean)\n", 0), 0u);
    // The list for an empty name holds bare qualified names, one per line, without signatures.
    EXPECT_NE(script_reference::help(api(), "").find("flags.GetBool\n"), std::string::npos);
}

} // namespace
