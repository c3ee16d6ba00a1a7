// sample_ui_texts_tests.cpp - the UI plug-in starting on the bundled sample
// game folder through the dev host's own slots: both string packages and the
// theme file load whole.
#include "client/client_host.h"
#include "console.h"
#include "game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(SampleUiTexts, PackagesAndThemesLoadOnTheSample) {
    devhost::Console console;
    console.set_echo(false);
    devhost::GameFolder game(fs::path(NW_SOURCE_DIR) / "sample");
    devhost::ClientHost client(console, game, devhost::ClientOptions{640, 480, "maps/courtyard.bsp"});
    ASSERT_TRUE(client.load_plugin(fs::path(NW_PLUGIN_DIR) / "hudkit.so")) << console.log();
    const std::string &log = console.log();
    for (const char *line : {"HUDKIT: Loading package \"GameUI\"... (32)\n",
                             "HUDKIT: Loading package \"courtyard\"... (5)\n", "HUDKIT: 3 themes loaded\n"})
        EXPECT_NE(log.find(line), std::string::npos) << "missing: " << line << "\nconsole:\n" << log;
    EXPECT_EQ(log.find("ERROR:"), std::string::npos) << log;
}

} // namespace
