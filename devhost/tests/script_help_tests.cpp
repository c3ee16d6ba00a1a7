// script_help_tests.cpp - the "script_help" console command prints the
// script reference's text of one name, or says the name is unknown.
#include "console.h"
#include "server/script_help_command.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptHelp, PrintsOneNameAClassOrSaysItIsUnknown) {
    devhost::Console console;
    console.set_echo(false);
    devhost::register_script_help_command(console);

    console.execute("script_help CheckBits");
    EXPECT_EQ(console.log(), "CheckBits(bits: integer, mask: integer) -> boolean\n  true when bits AND mask is not 0.\n");

    console.clear_log();
    console.execute("script_help traceline");
    EXPECT_NE(console.log().find("traceline.fraction: number (read-only)\n"), std::string::npos) << console.log();

    console.clear_log();
    console.execute("script_help ConPirnt");
    EXPECT_EQ(console.log(), "script_help: \"ConPirnt\" is not a name of the script API (script_help lists them)\n");

    console.clear_log();
    console.execute("script_help");
    EXPECT_NE(console.log().find("\nflags.RemoveExpired\n"), std::string::npos) << console.log();
}

} // namespace
