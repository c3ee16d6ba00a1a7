// The start-up sequence and the operations that forward to the viewport.
#include "interface/create_interface.h"
#include "interface/frame_globals.h"
#include "interface/startup.h"
#include "viewport/viewport.h"

#include "fake_host.h"
#include "fake_viewport.h"

#include "vgui/border_layout.h"

#include <gtest/gtest.h>

namespace {

class Operations : public ::testing::Test {
protected:
    // Each test starts with ops filled from a complete host table, but init has not run, so no
    // viewport has been built yet.
    void SetUp() override {
        table = host.make_table();
        ops.size = sizeof ops;
        ASSERT_EQ(hudkit::create_interface(1, &ops, &table), 1);
        ASSERT_EQ(ops.size, static_cast<intptr_t>(sizeof ops));
    }
    // This runs before the members are destroyed, so the viewport goes while host.root, its
    // parent, still exists. In a test that never calls init there is nothing to delete, and
    // deleting null does nothing.
    void TearDown() override { delete hudkit::viewport(); } // init builds it; the library never frees it
    FakeHost host;
    hudkit_host_table table{};
    hudkit_ops ops{};
};

TEST_F(Operations, InitPreparesTheRootPanelAndReadsTheScreen) {
    // A colour with no zero in it, so the four zeros read back below can only come from init.
    host.root.setBgColor(1, 2, 3, 4);
    host.width = 1024;
    host.height = 768;
    ops.init();
    int r, g, b, a;
    host.root.getBgColor(r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_NE(dynamic_cast<vgui::BorderLayout *>(host.root.getLayout()), nullptr);
    // Searching backwards from position 0 can match only at the very start, so any output ahead of
    // the banner fails this.
    EXPECT_EQ(host.console.rfind("\n*** Initializing HUDKIT...\n", 0), 0u); // the banner comes first
    EXPECT_EQ(host.screen_info_size_seen, static_cast<int32_t>(sizeof(screen_info)));
    EXPECT_EQ(hudkit::screen().width, 1024);
    EXPECT_EQ(hudkit::screen().height, 768);
}

TEST_F(Operations, InitCanRunAgainAndPrintsTheBannerEachTime) {
    ops.init();
    ops.init();
    size_t first = host.console.find("\n*** Initializing HUDKIT...\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(host.console.find("\n*** Initializing HUDKIT...\n", first + 1), std::string::npos);
    EXPECT_EQ(host.screen_info_calls, 2);
    // One viewport, made by the first call over the whole root panel.
    ASSERT_EQ(host.root.getChildCount(), 1);
    EXPECT_EQ(host.root.getChild(0), hudkit::viewport());
    EXPECT_EQ(hudkit::viewport()->getWide(), 640);
}

TEST_F(Operations, InitSurvivesAHostWithoutRootPanelOrScreenSlot) {
    table.get_root_panel = nullptr;
    table.get_screen_info = nullptr;
    // SetUp already passed the full table; this second call passes it with two null slots and must
    // still succeed.
    ASSERT_EQ(hudkit::create_interface(1, &ops, &table), 1);
    ops.init();
    EXPECT_NE(host.console.find("no root panel"), std::string::npos);
}

TEST_F(Operations, FrameStoresTheGlobalsThenThinks) {
    FakeViewport viewport;
    // 12.5 and 0.25 are exact in binary, so the stored floats can be compared with plain equality.
    ops.frame(12.5f, 0.25f, 1);
    EXPECT_EQ(hudkit::current_time, 12.5f);
    EXPECT_EQ(hudkit::frame_time, 0.25f);
    EXPECT_TRUE(hudkit::paused);
    EXPECT_EQ(viewport.thinks, 1);
    ops.frame(13.0f, 0.5f, -1); // only values above 0 mean paused
    EXPECT_FALSE(hudkit::paused);
}

TEST_F(Operations, ViewportOperationsForwardOnlyWhenTheViewportExists) {
    // With no viewport these two calls must simply return.
    ops.set_cursor_mode(1);
    ops.set_state(2, 50);
    ops.frame(1.0f, 0.1f, 0); // globals are stored even without a viewport
    EXPECT_EQ(hudkit::current_time, 1.0f);
    FakeViewport viewport;
    ops.set_cursor_mode(5);
    EXPECT_TRUE(ops.get_cursor_mode());
    ops.set_state(2, 50);
    // One entry only: the set_state call made before the viewport existed was dropped, not kept
    // for later.
    EXPECT_EQ(viewport.states, "2=50 ");
    viewport.save_notice = true;
    EXPECT_TRUE(ops.is_save_notice_active());
}

} // namespace
