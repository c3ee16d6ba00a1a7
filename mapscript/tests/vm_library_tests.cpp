// vm_library_tests.cpp - what a hostile script can do with the standard
// library: load bytecode (refused everywhere), read files outside scripts/
// (refused before any file is touched), crash or hang the server with
// extreme arguments (Lua's answers instead), and hold the server in library
// work that runs no VM instruction (stopped by the guard).
#include "api_test_host.h"

#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// A Lua 5.1 binary chunk of `source`, as string.dump would have made it.
std::string compiled(const char *source) {
    lua_State *L = luaL_newstate();
    std::string chunk;
    if (luaL_loadstring(L, source) == 0)
        lua_dump(
            L,
            [](lua_State *, const void *bytes, size_t size, void *out) {
                static_cast<std::string *>(out)->append(static_cast<const char *>(bytes), size);
                return 0;
            },
            &chunk);
    lua_close(L);
    return chunk;
}

// A reader for load that hands out its arguments one by one.
const char *const reader_function =
    "function reader(...)\n"
    "  local pieces, i = {...}, 0\n"
    "  return function() i = i + 1 return pieces[i] end\n"
    "end\n";

class VmLibrary : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_EQ(run(reader_function), "");
        bytecode = compiled("return 42");
        ASSERT_EQ(bytecode[0], '\x1b');
        lua_pushlstring(vm.L, bytecode.data(), bytecode.size());
        lua_setglobal(vm.L, "bytecode");
    }

    struct Case {
        const char *expression;
        const char *results;
    };

    void check(const Case &c) { EXPECT_EQ(eval(c.expression), c.results) << c.expression; }

    std::string bytecode;
};

TEST_F(VmLibrary, BinaryChunksAreRefusedWhereverCodeIsLoaded) {
    host.files["scripts/compiled.lua"] = bytecode;
    const Case cases[] = {
        {"string.dump", "nil"},
        {"loadstring(bytecode)", "nil | attempt to load a binary chunk"},
        {"loadstring(bytecode, 'named')", "nil | attempt to load a binary chunk"},
        {"load(reader(bytecode))", "nil | attempt to load a binary chunk"},
        {"load(reader(bytecode:sub(1, 1), bytecode:sub(2)))", "nil | attempt to load a binary chunk"},
        // An empty piece first: the binary one still comes to the parser.
        {"load(reader('', bytecode))", "nil | attempt to load a binary chunk"},
        {"load(reader('', bytecode:sub(1, 1), bytecode:sub(2)))", "nil | attempt to load a binary chunk"},
        // Two empty pieces end the chunk for Lua: the binary one is never read.
        {"select('#', load(reader('', '', bytecode))())", "0"},
        {"loadfile('compiled.lua')", "nil | attempt to load a binary chunk"},
        {"pcall(dofile, 'compiled.lua')", "false | attempt to load a binary chunk"},
    };
    for (const Case &c : cases)
        check(c);

    // The level's code for VM_Execute is read the same way.
    clear();
    EXPECT_EQ(VM_Execute(0, bytecode.c_str()), 1);
    EXPECT_NE(host.console.find("*** VM ERROR: attempt to load a binary chunk\n"), std::string::npos)
        << host.console;
}

TEST_F(VmLibrary, SourceTextLoadsAsLuaLoadsIt) {
    const Case cases[] = {
        {"loadstring('return 1 + 1')()", "2"},
        {"loadstring('return ...', '=named')('a')", "a"},
        {"loadstring('x = = 1')", "nil | [string \"x = = 1\"]:1: unexpected symbol near '='"},
        {"select(2, pcall(loadstring('\\n\\nerror(\"three\")', '=lines')))", "lines:3: three"},
        // Longer than one piece, a token across the seam.
        {"loadstring(string.rep(' ', 5000) .. 'return 7')()", "7"},
        {"loadstring('return \"' .. string.rep('x', 3000) .. '\"')():len()", "3000"},
        {"load(reader('return ', '1', ' + 1'))()", "2"},
        {"load(reader(string.rep(' ', 5000) .. 'return 7'))()", "7"},
        {"load(reader('x = = 1'))", "nil | (load):1: unexpected symbol near '='"},
        {"load(reader('x = = 1'), '=mine')", "nil | mine:1: unexpected symbol near '='"},
        {"type(load(reader()))", "function"},
        {"select(2, load(function() return {} end)):match('reader function must return a string$')",
         "reader function must return a string"},
        {"pcall(load, 5)", "false | bad argument #1 to '?' (function expected, got number)"},
        {"pcall(loadstring)", "false | bad argument #1 to '?' (string expected, got no value)"},
    };
    for (const Case &c : cases)
        check(c);
    clear();
    EXPECT_EQ(VM_Execute(0, "assert(1 + 1 == 2)"), 1);
    EXPECT_EQ(host.console, "");
}

TEST_F(VmLibrary, ScriptFilesAreReadOnlyFromTheScriptsFolder) {
    host.files["secret.txt"] = "password = hunter2\n";
    host.files["/etc/os-release"] = "NAME=\"the system\"\n";
    host.files["scripts/lib/util.lua"] = "return 1, 2\n";
    host.files["scripts/console.lua"] = "return 'not a device'\n";
    host.files["scripts/com10.lua"] = "return 'nor this'\n";
    const char *const refused[] = {
        "/etc/os-release", "../secret.txt", "lib/../../secret.txt", "..", "lib/..",
        "lib\\\\..\\\\..\\\\secret.txt", "C:/secret.txt", "c:secret.txt", "", "lib/util.lua\\0.txt",
        "con", "CON.lua", "lib/nul.txt", "aux .lua", "Com1.lua", "lpt9", "conin$",
    };
    for (const char *name : refused) {
        std::string quoted = std::string("'") + name + "'";
        std::string shown = eval("(" + quoted + "):match('^[^%z]*')"); // as the message prints it
        std::string message = "cannot open " + shown + " (not a script name)";
        EXPECT_EQ(eval("loadfile(" + quoted + ")"), "nil | " + message) << name;
        EXPECT_EQ(eval("pcall(dofile, " + quoted + ")"), "false | " + message) << name;
    }
    EXPECT_TRUE(host.requested.empty()) << "a refused name reached the file loader: " << host.requested[0];

    const Case cases[] = {
        {"dofile('lib/util.lua')", "1 | 2"},
        {"loadfile('lib/util.lua')()", "1 | 2"},
        {"dofile('console.lua')", "not a device"},
        {"dofile('com10.lua')", "nor this"},
        {"loadfile('missing.lua')", "nil | cannot open missing.lua"},
        {"pcall(dofile, 'missing.lua')", "false | cannot open missing.lua"},
        {"pcall(dofile)", "false | bad argument #1 to '?' (string expected, got no value)"},
        {"pcall(loadfile)", "false | bad argument #1 to '?' (string expected, got no value)"},
    };
    for (const Case &c : cases)
        check(c);
    EXPECT_EQ(host.open_buffers, 0);
}

// A file is read as an included one is: preprocessed with SERVERDLL defined,
// its own includes followed, its errors naming it and its line.
TEST_F(VmLibrary, ScriptFilesArePreprocessedAndNameTheirErrors) {
    host.files["scripts/side.lua"] = "#ifdef SERVERDLL\nside = 'server'\n#else\nside = 'client'\n#endif\nreturn side\n";
    host.files["scripts/common.lua"] = "shared = 7\n";
    host.files["scripts/with_include.lua"] = "#include \"common.lua\"\nreturn shared\n";
    host.files["scripts/bad.lua"] = "x = 1\ny = = 2\n";
    host.files["scripts/bad_directive.lua"] = "x = 1\n#endif\n";
    host.files["scripts/fails.lua"] = "\n\nerror('at three')\n";
    const Case cases[] = {
        {"dofile('side.lua')", "server"},
        {"dofile('with_include.lua')", "7"},
        {"loadfile('bad.lua')", "nil | bad.lua:2: unexpected symbol near '='"},
        {"pcall(dofile, 'bad.lua')", "false | bad.lua:2: unexpected symbol near '='"},
        {"pcall(dofile, 'fails.lua')", "false | fails.lua:3: at three"},
    };
    for (const Case &c : cases)
        check(c);
    std::string directive = eval("loadfile('bad_directive.lua')");
    EXPECT_EQ(directive.rfind("nil | bad_directive.lua:2: ", 0), 0u) << directive;
    EXPECT_EQ(host.open_buffers, 0);
}

// Arguments at the ends of what a script can pass: Lua 5.1's answers, where
// unpack and gfind crashed the server and math.random left its interval.
TEST_F(VmLibrary, ExtremeArgumentsGetLuasAnswersWithoutCrashing) {
    const Case cases[] = {
        // crashed (SIGSEGV)
        {"pcall(unpack, {}, 0, 2^31 - 1)", "false | too many results to unpack"},
        {"pcall(unpack, {}, -2^31, 2^31 - 1)", "false | too many results to unpack"},
        {"string.gfind == string.gmatch", "true"},
        {"select(2, pcall(function() for x in string.gfind(string.rep('a', 200000), string.rep('a?', 200000)) do end "
         "end)):match('pattern too complex')",
         "pattern too complex"},
        // left the interval
        {"(function() for i = 1, 200 do local x = math.random(0, 2^31 - 1) "
         "if x < 0 or x > 2^31 - 1 then return x end end return 'inside' end)()",
         "inside"},
        {"(function() for i = 1, 200 do if math.random(-2^31, 2^31 - 1) ~= -2^31 then return 'spread' end end "
         "return 'stuck' end)()",
         "spread"},
        // as Lua's, also where they were changed
        {"pcall(unpack, {}, 2^31 - 2, 2^31 - 1)", "true | nil | nil"},
        {"pcall(unpack, {1, 2, 3})", "true | 1 | 2 | 3"},
        {"pcall(unpack, {1, 2, 3}, -1, 1)", "true | nil | nil | 1"},
        {"pcall(unpack, {}, 1, 8000)", "false | too many results to unpack"},
        {"pcall(unpack, {}, 1, 1e6)", "false | too many results to unpack"},
        {"select('#', unpack({}, 1, 7000))", "7000"},
        {"pcall(unpack, nil)", "false | bad argument #1 to '?' (table expected, got nil)"},
        {"(function() math.randomseed(7) local a = math.random(3, 9) math.randomseed(7) "
         "return a == math.floor(math.random() * 7) + 3 end)()",
         "true"},
        {"(function() math.randomseed(7) local a = math.random(9) math.randomseed(7) "
         "return a == math.floor(math.random() * 9) + 1 end)()",
         "true"},
        {"pcall(math.random, 2, 1)", "false | bad argument #2 to '?' (interval is empty)"},
        {"pcall(math.random, 0)", "false | bad argument #1 to '?' (interval is empty)"},
        {"pcall(math.random, 1, 2, 3)", "false | wrong number of arguments"},
        {"(function() local t = {1, 2, 3} table.insert(t, -1, 0) return t[-1], t[0], t[1], t[2], t[3], t[4] end)()",
         "0 | nil | nil | 1 | 2 | 3"},
        {"(function() local t = {1, 2} table.insert(t, 5, 'x') return t[3], t[5], #t end)()", "nil | x | 2"},
        {"(function() local t = {1, 2} table.insert(t, 1, 'x') return t[1], t[2], t[3], #t end)()", "x | 1 | 2 | 3"},
        {"(function() local t = {1, 2} table.insert(t, 'x') return t[3], #t end)()", "x | 3"},
        {"pcall(table.insert, {}, 1, 2, 3)", "false | wrong number of arguments to 'insert'"},
        {"pcall(table.insert, nil, 1)", "false | bad argument #1 to '?' (table expected, got nil)"},
        {"pcall(table.insert, {}, 'x', 1)", "false | bad argument #2 to '?' (number expected, got string)"},
        // unchanged, kept as they are
        {"pcall(select, 2^31 - 1, 'a')", "true"},
        {"pcall(select, -2^31, 'a')", "false | bad argument #1 to '?' (index out of range)"},
        {"select(-1, 'a', 'b')", "b"},
        {"pcall(table.concat, {}, 'x', 1, 2^31 - 1)", "false | invalid value (nil) at index 1 in table for 'concat'"},
        {"table.concat({}, 'x', 2^31 - 1, 1)", ""},
        {"pcall(table.concat, {'a'}, 'x', 2^31 - 1, 2^31 - 1)",
         "false | invalid value (nil) at index 2147483647 in table for 'concat'"},
        {"table.remove({1, 2, 3}, 2^31 - 1)", ""},
        {"table.remove({1, 2, 3}, -2^31)", ""},
        {"pcall(string.format, '%99999d', 1)", "false | invalid format (width or precision too long)"},
        {"pcall(string.format, '%.9999f', 1)", "false | invalid format (width or precision too long)"},
        {"#string.format('%99.99f', -1e308)", "410"},
        {"pcall(string.format, '%-+ #0099d', 1)", "false | invalid format (repeated flags)"},
        {"#string.format('%099d', 1)", "99"},
        {"pcall(string.format, '%n', 1)", "false | invalid option '%n' to 'format'"},
        {"pcall(string.char, 256)", "false | bad argument #1 to '?' (invalid value)"},
        {"pcall(string.char, -1)", "false | bad argument #1 to '?' (invalid value)"},
        {"string.byte('abc', -2^31, 2^31 - 1)", "97 | 98 | 99"},
        {"pcall(string.byte, string.rep('a', 10000), 1, -1)", "false | stack overflow (string slice too long)"},
        {"string.sub('abc', -2^31, 2^31 - 1)", "abc"},
        {"string.sub('abc', 2^31 - 1, -2^31)", ""},
        {"pcall(tonumber, '1', 2^31)", "false | bad argument #2 to '?' (base out of range)"},
        {"pcall(tonumber, '1', 1)", "false | bad argument #2 to '?' (base out of range)"},
        {"tonumber('z', 36)", "35"},
        {"tonumber('  10  ')", "10"},
        {"pcall(getfenv, 2^31 - 1)", "false | bad argument #1 to '?' (invalid level)"},
        {"pcall(getfenv, -1)", "false | bad argument #1 to '?' (level must be non-negative)"},
        {"pcall(setfenv, 1e10, {})", "false | bad argument #1 to '?' (invalid level)"},
        {"pcall(error, 'x', 2^31 - 1)", "false | x"},
        {"pcall(collectgarbage, 'step', 2^31 - 1)", "true | true"},
    };
    for (const Case &c : cases)
        check(c);
}

// Work inside one library call that runs no VM instruction: the stop could
// come only once the call returned, after twenty seconds or many minutes;
// it comes inside the call instead. The parser's cases grow with the square
// of the text: a 4 MB chain of elseif, a 3 MB one of and.
TEST_F(VmLibrary, LibraryWorkWithoutInstructionsIsStoppedByTheGuard) {
    world.add_host_cvar("ms_script_budget_ms", "20", 20);
    // Made here, not by the script: under its short budget a busy machine
    // might stop the main body while it builds them.
    std::string chain = "if x then ";
    for (int i = 0; i < 300000; ++i)
        chain += "elseif x then ";
    chain += "end";
    std::string conditions = "x = a";
    for (int i = 0; i < 500000; ++i)
        conditions += " and a";
    host.files["scripts/chain.lua"] = chain;
    // Each call is followed by a line of its own: a stop raised inside the
    // library call names the call's line, one that waits for the call to
    // return names the next.
    const char *const script =
        "function insert_far_below()\n"
        "  table.insert({}, -2^31, 1)\n"
        "  done = true\n"
        "end\n"
        "function parse_chain()\n"
        "  loadstring(chain)\n"
        "  done = true\n"
        "end\n"
        "function parse_conditions()\n"
        "  loadstring(conditions)\n"
        "  done = true\n"
        "end\n"
        "function read_chain()\n"
        "  local given = false\n"
        "  load(function() if given then return nil end given = true return chain end)\n"
        "  done = true\n"
        "end\n"
        "function include_chain()\n"
        "  dofile('chain.lua')\n"
        "  done = true\n"
        "end\n";
    ASSERT_EQ(load(script), 1);
    for (const std::string *text : {&chain, &conditions}) {
        lua_pushlstring(vm.L, text->data(), text->size());
        lua_setglobal(vm.L, text == &chain ? "chain" : "conditions");
    }
    const struct {
        const char *name;
        int line;
    } calls[] = {{"insert_far_below", 2}, {"parse_chain", 6}, {"parse_conditions", 10}, {"read_chain", 15},
                 {"include_chain", 19}};
    for (const auto &call : calls) {
        clear();
        EXPECT_EQ(VM_CallFunction(call.name), 1);
        std::string stop = "test:" + std::to_string(call.line) + ": function '" + call.name +
                           "' ran longer than 20 ms and was stopped";
        EXPECT_NE(host.console.find(stop), std::string::npos) << call.name << ": " << host.console;
        EXPECT_EQ(eval("done"), "nil") << call.name;
    }
}

} // namespace
