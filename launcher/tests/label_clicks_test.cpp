// label_clicks_test.cpp - which presses and releases on the action labels
// are clicks, a double click above all.
#include "label_clicks.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace launcher::testing {
namespace {

using Role = std::optional<LabelRole>;
// Stands for the bare window in a step, and for a release that runs nothing in the expected
// clicks.
constexpr Role none = std::nullopt;

// One mouse event: a press (with its kind) or a release, over `under`.
struct MouseStep {
    // DoublePress replaces the second Press of a double click; the release after it is still a
    // step of its own.
    enum { Press, DoublePress, Release } what;
    Role under;
};

struct ClickCase {
    const char *name;
    std::vector<MouseStep> steps;
    // Needs one entry per Release step, `none` included, since presses add nothing to the list.
    std::vector<Role> clicks; // what each release runs, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClickCase; failures then show the case name instead of raw bytes.
void PrintTo(const ClickCase &c, std::ostream *out) { *out << c.name; }

class LabelClickSequences : public ::testing::TestWithParam<ClickCase> {};

// Each case gets a fresh LabelClicks, so a press is remembered only between steps of the same
// sequence.
TEST_P(LabelClickSequences, AReleaseOverThePressedLabelClicksOnceADoubleClickIsOneClick) {
    const ClickCase &c = GetParam();
    LabelClicks clicks;
    std::vector<Role> seen;
    for (const MouseStep &step : c.steps) {
        // Whatever is neither Release nor Press goes in as SecondOfDouble, so a new kind of step
        // needs its own branch here.
        if (step.what == MouseStep::Release)
            seen.push_back(clicks.released(step.under));
        else
            clicks.pressed(step.under,
                           step.what == MouseStep::Press ? PressKind::Single : PressKind::SecondOfDouble);
    }
    EXPECT_EQ(seen, c.clicks);
}

constexpr Role title = LabelRole::Title;
constexpr Role go_on = LabelRole::Continue;
constexpr Role leave = LabelRole::Exit;

// In TripleClick the third press is a plain Press again, so its three releases give go_on, none,
// go_on. The names become test name suffixes: keep them unique, with letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LabelClickSequences,
    ::testing::Values(
        ClickCase{"Click", {{MouseStep::Press, title}, {MouseStep::Release, title}}, {title}},
        ClickCase{"DoubleClick",
                  {{MouseStep::Press, title}, {MouseStep::Release, title},
                   {MouseStep::DoublePress, title}, {MouseStep::Release, title}},
                  {title, none}},
        ClickCase{"TripleClick",
                  {{MouseStep::Press, go_on}, {MouseStep::Release, go_on},
                   {MouseStep::DoublePress, go_on}, {MouseStep::Release, go_on},
                   {MouseStep::Press, go_on}, {MouseStep::Release, go_on}},
                  {go_on, none, go_on}},
        ClickCase{"ReleasedOverAnotherLabel", {{MouseStep::Press, title}, {MouseStep::Release, leave}}, {none}},
        ClickCase{"ReleasedOffTheLabel", {{MouseStep::Press, leave}, {MouseStep::Release, none}}, {none}},
        ClickCase{"PressedOffTheLabel", {{MouseStep::Press, none}, {MouseStep::Release, go_on}}, {none}},
        ClickCase{"ReleaseWithoutPress", {{MouseStep::Release, title}}, {none}},
        ClickCase{"SecondReleaseOfOnePress",
                  {{MouseStep::Press, title}, {MouseStep::Release, title}, {MouseStep::Release, title}},
                  {title, none}}),
    [](const ::testing::TestParamInfo<ClickCase> &param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace launcher::testing
