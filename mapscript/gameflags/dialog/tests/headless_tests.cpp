// headless_tests.cpp - VM_Legend where no window can be shown: a console line
// saying why and the result 1, never an abort. This program makes no Qt
// application, so the dialog library has to decide for itself.
#include "plugin_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(LegendHeadless, NoDisplayIsAConsoleLineAndResultOne) {
    loaded_plugin plugin;
    ASSERT_TRUE(plugin.loaded());
    struct Case {
        const char *platform;
        const char *display; // null: unset
        const char *console;
    } cases[] = {
        {"offscreen", ":0", "VM_Legend: no display: the window platform \"offscreen\" shows nothing on screen\n"},
        {"minimal:enable_fonts", nullptr,
         "VM_Legend: no display: the window platform \"minimal\" shows nothing on screen\n"},
        {"xcb", nullptr, "VM_Legend: no display: DISPLAY is not set\n"},
        {"", "", "VM_Legend: no display: DISPLAY is not set\n"},
        // No X server listens on this display number.
        {"xcb", ":87", "VM_Legend: no display: cannot open X display \":87\"\n"},
    };
    for (const Case &c : cases) {
        setenv("QT_QPA_PLATFORM", c.platform, 1);
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        loaded_plugin::console.clear();
        EXPECT_EQ(plugin.legend(), 1) << c.platform;
        EXPECT_EQ(loaded_plugin::console, c.console) << c.platform;
    }
}

} // namespace
