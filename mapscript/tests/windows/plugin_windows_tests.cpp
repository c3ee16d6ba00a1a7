// plugin_windows_tests.cpp - mapscript.dll as the game server uses it: loaded
// by the Windows loader (its attach makes the Lua state), importing Lua and
// the host extras from the host Lua DLL beside it, unloaded again (detach
// closes the state and forgets the flags).
#include "fake_host.h"
#include "os/attached_module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string plugin_path = NW_PLUGIN_DIR "/mapscript.dll";

class LoadedPlugin : public os::AttachedModule {
public:
    LoadedPlugin() : AttachedModule(plugin_path.c_str()) {}
};

// The level script: the preprocessor (in the host Lua DLL) must see
// SERVERDLL defined, and a function the host calls prints through the table.
constexpr char level_script[] = "#ifdef SERVERDLL\n"
                                "flags.SetInteger('loaded', 7)\n"
                                "#endif\n"
                                "function greet() ConPrint('hello from the level') end\n";

TEST(MapscriptDll, RunsALevelScriptAndStartsAfreshAfterAReload) {
    fake_host host;
    host.files["scripts/level.lua"] = level_script;
    {
        LoadedPlugin plugin;
        ASSERT_TRUE(plugin.ok()) << os::module_error();
        ASSERT_EQ(plugin.get<decltype(&VM_GiveFuncPtrs)>("VM_GiveFuncPtrs")(&host.table, &host.globals), 1);
        ASSERT_EQ(plugin.get<decltype(&VM_LoadScript)>("VM_LoadScript")("level"), 1) << host.console;
        EXPECT_EQ(plugin.get<decltype(&VM_GetFlag)>("VM_GetFlag")("loaded"), 7);
        EXPECT_EQ(plugin.get<decltype(&VM_CallFunction)>("VM_CallFunction")("greet"), 1);
        EXPECT_EQ(host.console, "hello from the level\n");
        EXPECT_EQ(host.open_buffers, 0);
    }
    LoadedPlugin again;
    ASSERT_TRUE(again.ok()) << os::module_error();
    EXPECT_EQ(again.get<decltype(&VM_GetFlag)>("VM_GetFlag")("loaded"), 0);
}

// Wine runs here without a display driver, so the dialog cannot be made:
// VM_Legend says so on the console and still returns 1.
TEST(MapscriptDll, LegendWithoutADesktopReportsAndReturns) {
    fake_host host;
    LoadedPlugin plugin;
    ASSERT_TRUE(plugin.ok()) << os::module_error();
    ASSERT_EQ(plugin.get<decltype(&VM_GiveFuncPtrs)>("VM_GiveFuncPtrs")(&host.table, &host.globals), 1);
    EXPECT_EQ(plugin.get<decltype(&VM_Legend)>("VM_Legend")(), 1);
    EXPECT_NE(host.console.find("VM_Legend: cannot show the game flags dialog"), std::string::npos) << host.console;
}

// The runaway guard's watchdog is a timer-queue timer of the system: it
// stops a script that never ends, and the unload stops the timer (inside the
// loader's lock, where waiting for a thread of the DLL's own would hang).
char budget_text[] = "20";
ms_cvar budget_variable{"ms_script_budget_ms", budget_text, 0, 20.0f, nullptr};

ms_cvar *budget_only(const char *name) { return std::string(name) == budget_variable.name ? &budget_variable : nullptr; }

TEST(MapscriptDll, RunawayScriptIsStoppedAndTheWatchdogEndsWithTheDll) {
    fake_host host;
    host.table.cvar_get = budget_only;
    host.files["scripts/level.lua"] = "function spin() while true do end end\n";
    for (int load = 0; load < 2; ++load) {
        host.console.clear();
        LoadedPlugin plugin;
        ASSERT_TRUE(plugin.ok()) << os::module_error();
        ASSERT_EQ(plugin.get<decltype(&VM_GiveFuncPtrs)>("VM_GiveFuncPtrs")(&host.table, &host.globals), 1);
        ASSERT_EQ(plugin.get<decltype(&VM_LoadScript)>("VM_LoadScript")("level"), 1) << host.console;
        EXPECT_EQ(plugin.get<decltype(&VM_CallFunction)>("VM_CallFunction")("spin"), 1);
        EXPECT_NE(host.console.find("level:1: function 'spin' ran longer than 20 ms and was stopped"),
                  std::string::npos)
            << host.console;
    }
}

} // namespace
