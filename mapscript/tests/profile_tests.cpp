// profile_tests.cpp - the script profiler counts what a script runs: each
// function's calls (tail calls, recursion, errors a pcall catches and
// coroutines included, which Lua reports without matching returns), the
// host calls through the API, the entries and the frames; it is switched by
// the operator's variable alone and leaves no hook behind; its files stay
// well formed whatever a script names its functions. No case reads a time.
#include "fake_host.h"

#include "debug/debug_profile_request.h"
#include "profile/profile_output.h"
#include "profile/profile_recorder.h"
#include "profile/profiler.h"
#include "vm/vm_state.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

extern "C" {
#include <lua.h>
}

namespace {

using mapscript::profile::function_kind;
using mapscript::profile::function_stats;
using mapscript::profile::profile_data;

std::map<std::string, ms_cvar> host_variables;
std::map<std::string, std::string> host_texts;

ms_cvar *host_cvar_get(const char *name) {
    auto found = host_variables.find(name);
    return found == host_variables.end() ? nullptr : &found->second;
}

// A script whose every count is known: 2 calls of top give 6 of middle and
// 30 of leaf; fib(10) makes 177 calls; tail(5) 6, each replacing the one
// before; catcher's 4 errors unwind thrower without a return; the coroutine
// body runs once, up to its yield, inside its resume; deep(1000) stands
// 1001 calls deep on the stack at once.
const char *const counted_script = R"(
function leaf() return 1 end
function middle() for i = 1, 5 do leaf() end end
function top() for i = 1, 3 do middle() end end
function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
local function tail(n) if n == 0 then return 0 end return tail(n - 1) end
function thrower() error('thrown') end
function catcher() for i = 1, 4 do pcall(thrower) end leaf() end
function printer() for i = 1, 4 do ConPrint('x') end end
function body() leaf() coroutine.yield() leaf() end
function others() fib(10) tail(5) catcher() printer()
  local co = coroutine.create(body) coroutine.resume(co) end
function deep(n) if n > 0 then deep(n - 1) end end
)";

class Profiler : public VmTest {
protected:
    void SetUp() override {
        host_variables.clear();
        host_texts.clear();
        host.table.cvar_get = host_cvar_get;
        set("ms_profile", 0, "0");
        set("ms_profile_file", 0, "");
        VmTest::SetUp();
    }
    void TearDown() override {
        VmTest::TearDown();
        host_variables.clear();
    }
    // What the operator's console does on "<name> <text>".
    void set(const std::string &name, float value, const std::string &text) {
        host_texts[name] = text;
        ms_cvar &variable = host_variables[name];
        variable.name = host_variables.find(name)->first.c_str();
        variable.string = host_texts[name].data();
        variable.value = value;
    }
    const profile_data &figures() {
        const profile_data *data = mapscript::profile::figures();
        EXPECT_NE(data, nullptr);
        static const profile_data none;
        return data ? *data : none;
    }
    const function_stats *named(const std::string &name) {
        for (const function_stats &f : figures().functions)
            if (f.name == name)
                return &f;
        return nullptr;
    }
    uint64_t calls_of(const std::string &name) {
        const function_stats *f = named(name);
        return f ? f->calls : 0;
    }
    // The calls of `callee` made from `caller`, read from the call tree.
    uint64_t calls_under(const std::string &caller, const std::string &callee) {
        const profile_data &data = figures();
        uint64_t calls = 0;
        for (const auto &node : data.nodes) {
            if (node.parent <= 0 || data.functions[node.function].name != callee)
                continue;
            if (data.functions[data.nodes[node.parent].function].name == caller)
                calls += node.calls;
        }
        return calls;
    }
    void record(const std::function<void()> &work) {
        set("ms_profile", 1, "1");
        ASSERT_EQ(VM_Think(), 1); // polls: recording from this frame on
        ASSERT_TRUE(mapscript::profile::recording());
        work();
        set("ms_profile", 0, "0");
        ASSERT_EQ(VM_Think(), 1); // polls: stopped before this frame
        ASSERT_FALSE(mapscript::profile::recording());
    }
};

TEST_F(Profiler, CountsEveryCallOfAScriptWhoseCountsAreKnown) {
    ASSERT_EQ(load(counted_script), 1);
    record([] {
        VM_CallFunction("top");
        VM_CallFunction("top");
        VM_CallFunction("others");
        VM_Execute(0, "leaf()");
        VM_Execute(0, "deep(1000)");
        VM_Think();
    });
    struct Case {
        const char *function;
        uint64_t calls;
    } cases[] = {
        {"top", 2},     {"middle", 6},   {"leaf", 30 + 1 + 1 + 1}, {"fib", 177},   {"tail", 6},
        {"catcher", 1}, {"thrower", 4},  {"pcall", 4},            {"ConPrint", 4}, {"body", 1},
        {"call top", 2}, {"call others", 1}, {"execute", 2}, {"server frame", 2}, {"deep", 1001},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calls_of(c.function), c.calls) << c.function;
    // The tree keeps callers right where errors and tail calls sent no return.
    EXPECT_EQ(calls_under("middle", "leaf"), 30u);
    EXPECT_EQ(calls_under("catcher", "leaf"), 1u) << "the errors' unwinding closed thrower and pcall";
    EXPECT_EQ(calls_under("catcher", "pcall"), 4u);
    EXPECT_EQ(calls_under("call top", "top"), 2u);
    EXPECT_EQ(calls_under("deep", "deep"), 1000u) << "each level under the one that called it";
    EXPECT_EQ(figures().frames, 2u);
    const function_stats *leaf = named("leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->kind, function_kind::script);
    EXPECT_EQ(leaf->file, "test");
    EXPECT_EQ(leaf->line, 2);
    const function_stats *print = named("ConPrint");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->kind, function_kind::host);
    // Every call was closed: nothing stays counted as running.
    for (const function_stats &f : figures().functions)
        EXPECT_EQ(f.active, 0) << f.name;
}

// The timeline keeps each event in one word: its time, record and
// direction come back whole at the ends of their ranges.
TEST(ProfileTimeline, EventsKeepTimeRecordAndDirection) {
    using mapscript::profile::timeline_event;
    struct Case {
        int64_t at_ns;
        int function;
        bool open;
    } cases[] = {
        {0, 0, false},
        {1, 1, true},
        {timeline_event::max_at_ns, (1 << timeline_event::function_bits) - 1, true},
        {timeline_event::max_at_ns, 0, false},
        {123456789012345, static_cast<int>(mapscript::profile::max_functions), false},
    };
    for (const Case &c : cases) {
        timeline_event e(c.at_ns, c.function, c.open);
        EXPECT_EQ(e.at_ns(), c.at_ns) << c.at_ns;
        EXPECT_EQ(e.function(), c.function) << c.at_ns;
        EXPECT_EQ(e.open(), c.open) << c.at_ns;
    }
    // Every record the recorder makes fits: the bound, "other functions",
    // and the entries and frames beside them.
    EXPECT_LT(mapscript::profile::max_functions + 64, size_t{1} << timeline_event::function_bits);
}

TEST_F(Profiler, OffSetsNoHookAndOnlyTheOperatorSwitchesIt) {
    ASSERT_EQ(load(counted_script + std::string("function switch() cvar('ms_profile', 1) end\n")), 1);
    EXPECT_EQ(lua_gethook(vm.L), nullptr) << "no hook before the operator asks";
    VM_CallFunction("switch");
    ASSERT_EQ(VM_Think(), 1);
    EXPECT_FALSE(mapscript::profile::recording()) << "a script cannot switch the profiler on";
    EXPECT_NE(host.console.find("ms_ settings belong to the server operator"), std::string::npos) << host.console;
    record([] {
        EXPECT_NE(lua_gethookmask(vm.L) & (LUA_MASKCALL | LUA_MASKRET), 0);
        VM_CallFunction("top");
    });
    EXPECT_EQ(lua_gethook(vm.L), nullptr) << "the hook goes with the profile";
    EXPECT_EQ(lua_gethookmask(vm.L), 0);
    EXPECT_NE(host.console.find("top functions by exclusive time"), std::string::npos)
        << "without a file the report goes to the console";
}

TEST_F(Profiler, WritesItsFilesWhereTheOperatorSaysAndSaysWhenItCannot) {
    ASSERT_EQ(load(counted_script), 1);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("profile_tests_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        std::string base;
        bool written;
    } cases[] = {
        {(folder / "run").string(), true},
        {(folder / "no such folder" / "run").string(), false},
    };
    for (const Case &c : cases) {
        clear();
        set("ms_profile_file", 0, c.base);
        record([] { VM_CallFunction("top"); });
        for (const char *extension : {".txt", ".json", ".svg"})
            EXPECT_EQ(std::filesystem::exists(c.base + extension), c.written) << c.base << extension;
        EXPECT_NE(host.console.find(c.written ? "profile: written to" : "profile: cannot write"), std::string::npos)
            << host.console;
    }
    std::filesystem::remove_all(folder);
}

// A script names its functions as it likes: quotes, markup, control
// characters and bytes that are not UTF-8 must leave the files well formed.
TEST_F(Profiler, FilesStayWellFormedWhateverTheNamesHold) {
    const char *names[] = {"quote\"back\\slash", "<b>&amp;</b>", "bell\a\x01", "latin\xe9\xff", "caf\xc3\xa9"};
    std::string script = counted_script;
    for (const char *name : names)
        script += std::string("_G['") + name + "'] = function() for i = 1, 20000 do end end\n"; // wide enough to draw
    script += "function named() for k, v in pairs(_G) do if type(v) == 'function' and type(k) == 'string' and "
              "#k > 3 and k:find('[^%w]') then _G[k]() end end end\n";
    ASSERT_EQ(load(script), 1);
    record([] { VM_CallFunction("named"); });
    nlohmann::json parsed = nlohmann::json::parse(mapscript::profile::viewer_file(), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    size_t opens = 0, closes = 0;
    for (const auto &e : parsed["profiles"][0]["events"])
        (e["type"] == "O" ? opens : closes)++;
    EXPECT_EQ(opens, closes);
    std::string svg = mapscript::profile::flame_graph();
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    EXPECT_EQ(svg.find('\a'), std::string::npos);
    EXPECT_NE(svg.find("&lt;b&gt;&amp;amp;&lt;/b&gt;"), std::string::npos);
}

// The editor's request gives the same report, and the other two files, as
// one string each; a format it does not know is refused with the ones it does.
TEST_F(Profiler, EditorRequestGivesTheSameReportInEachFormat) {
    ASSERT_EQ(load(counted_script), 1);
    record([] { VM_CallFunction("top"); });
    struct Case {
        nlohmann::json arguments;
        bool success;
        std::string content_start; // of the content, or of the message
    } cases[] = {
        {nlohmann::json::object(), true, "script profile:"},
        {{{"format", "text"}}, true, "script profile:"},
        {{{"format", "viewer"}}, true, "{\"$schema\""},
        {{{"format", "flame"}}, true, "<?xml"},
        {{{"format", "pdf"}}, false, "unknown format \"pdf\""},
        {{{"format", 3}}, false, "format must be"},
    };
    for (const Case &c : cases) {
        mapscript::debug::profile_answer answer = mapscript::debug::profile_response(c.arguments);
        EXPECT_EQ(answer.success, c.success) << c.arguments.dump();
        std::string text = c.success ? answer.body["content"].get<std::string>() : answer.message;
        EXPECT_EQ(text.rfind(c.content_start, 0), 0u) << c.arguments.dump() << ": " << text.substr(0, 80);
        if (c.success) {
            EXPECT_FALSE(answer.body["recording"].get<bool>());
        }
    }
    EXPECT_EQ(mapscript::debug::profile_response({}).body["content"], mapscript::profile::report());
}

} // namespace
