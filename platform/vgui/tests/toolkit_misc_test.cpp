// Small toolkit pieces: the bounded string copy and the border layout.
#include "vgui/border_layout.h"
#include "vgui/panel.h"
#include "vgui/string_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the string copy against a buffer of marker bytes, and the border layout by running it on
// real panels and reading their positions and sizes back.
TEST(VguiStrcpy, CopiesAtMostSizeMinusOneAndTerminates) {
    struct Case {
        const char *source;
        int size;
        const char *expected;
    } cases[] = {{"hello", 10, "hello"}, {"hello", 6, "hello"}, {"hello", 5, "hell"},
                 {"hello", 1, ""},       {nullptr, 4, ""},      {"", 4, ""}};
    for (const Case &c : cases) {
        char buffer[12];
        std::memset(buffer, 'x', sizeof buffer);
        vgui_strcpy(buffer, c.size, c.source);
        EXPECT_STREQ(buffer, c.expected);
        // The first byte past the given size must keep its marker. With size 5, "hell" and its
        // terminator fill bytes 0 to 4 and byte 5 stays 'x'. Sizes in the table must stay below
        // the buffer's 12.
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the given size";
    }
    char untouched = 'x';
    // With size 0 there is no room even for the terminator, so nothing may be written.
    vgui_strcpy(&untouched, 0, "abc");
    EXPECT_EQ(untouched, 'x');
    vgui_strcpy(nullptr, 5, "abc"); // must not crash
}

TEST(BorderLayout, PlacesRegionsAndLeavesUnplacedChildrenAlone) {
    vgui::Panel root(0, 0, 100, 80);
    vgui::Panel north(0, 0, 0, 10), west(0, 0, 20, 0), center, free_panel(7, 7, 5, 5);
    north.setLayoutRegion(vgui::LayoutRegion::north);
    west.setLayoutRegion(vgui::LayoutRegion::west);
    center.setLayoutRegion(vgui::LayoutRegion::center);
    for (vgui::Panel *p : {&north, &west, &center, &free_panel})
        p->setParent(&root);
    root.setLayout(std::make_unique<vgui::BorderLayout>(2));
    root.getLayout()->performLayout(root);
    auto extents = [](const vgui::Panel &p) {
        int x, y;
        p.getPos(x, y);
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(p.getWide()) + "x" +
               std::to_string(p.getTall());
    };
    // North takes the full width and 10 rows; with the gap of 2 the rest starts at 12 and is 80 -
    // 12 = 68 tall. West takes 20 columns, so the centre starts at 22 and is 78 wide.
    EXPECT_EQ(extents(north), "0,0 100x10");
    EXPECT_EQ(extents(west), "0,12 20x68");
    EXPECT_EQ(extents(center), "22,12 78x68");
    EXPECT_EQ(extents(free_panel), "7,7 5x5");
}

} // namespace
