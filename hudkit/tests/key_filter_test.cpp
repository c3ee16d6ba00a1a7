// The key filter: which key events reach the host.
#include "interface/host_calls.h"
#include "interface/key_filter.h"

#include "fake_host.h"
#include "fake_viewport.h"

#include <gtest/gtest.h>

namespace {

// One row of the decision table. `what` is only the failure message, `down` is 1 for a press and 0
// for a release, and `captured` has no effect unless `viewport` is true.
struct FilterCase {
    const char *what;
    bool keys_active;
    bool viewport;
    bool captured;
    int down;
    const char *binding;
    int expected;
};

class KeyFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(KeyFilter, DecidesWhoGetsTheKey) {
    const FilterCase &c = GetParam();
    FakeHost host;
    host.keys_active = c.keys_active;
    // The table has to be in place before the filter is called, as it carries the fake host's
    // functions.
    hudkit::set_host_table(host.make_table());
    // Stays empty in the row without a viewport. Otherwise it lives until the end of the test, so
    // it still exists while the filter runs.
    std::unique_ptr<FakeViewport> viewport;
    if (c.viewport) {
        viewport = std::make_unique<FakeViewport>();
        viewport->captured = c.captured;
    }
    // The key number is 13 in every row, so the differing results come from the other inputs
    // alone.
    EXPECT_EQ(hudkit::key_filter(c.down, 13, c.binding), c.expected) << c.what;
}

// The first row shows the precedence: with the host's keys inactive, the same captured press with
// a null binding gives 0, as in the fourth row.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyFilter,
    ::testing::Values(
        FilterCase{"host keys active beat a captured viewport", true, true, true, 1, nullptr, 1},
        FilterCase{"no viewport: everything goes to the host", false, false, false, 1, nullptr, 1},
        FilterCase{"nothing captured", false, true, false, 1, "+attack", 1},
        FilterCase{"window open: null binding swallowed", false, true, true, 1, nullptr, 0},
        FilterCase{"window open: ordinary binding swallowed", false, true, true, 1, "+jump", 0},
        FilterCase{"window open: toggleconsole passes", false, true, true, 1, "toggleconsole", 1},
        FilterCase{"window open: toggleconsole in any case", false, true, true, 1, "ToggleConsole", 1},
        FilterCase{"window open: menu_ anywhere passes", false, true, true, 1, "say;menu_keypad", 1},
        FilterCase{"window open: MENU_ is case-sensitive", false, true, true, 1, "MENU_keypad", 0},
        FilterCase{"window open: toggleconsole must be the whole binding", false, true, true, 1, "toggleconsole2", 0},
        FilterCase{"window open: releases always pass", false, true, true, 0, "+jump", 1},
        FilterCase{"window open: release with null binding", false, true, true, 0, nullptr, 1}));

} // namespace
