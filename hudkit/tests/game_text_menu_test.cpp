// The game text menu: the window sized to the wrapped text and centred, the
// OK button at its bottom, an empty title, texts taller than the screen, and
// the command that opens it.
#include "menus/game_text_menu.h"

#include "menu_fixture.h"

#include <string>

namespace {

using namespace hudkit;

class GameTextMenu : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu = game_text_menu();
        ASSERT_NE(menu, nullptr);
    }
    // The height the text panel gives `text` (a missing key comes back as
    // the key itself, so texts are passed as their own keys).
    int text_tall(const std::string &text) {
        menu->showText("Title", text.c_str());
        int w, h;
        menu->textPanel().getTextImage()->getTextSize(w, h);
        return h;
    }
    void expect_layout(int th) {
        int x, y;
        menu->getPos(x, y);
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, (480 - 80 - th) / 2);
        EXPECT_EQ(menu->getWide(), 400);
        EXPECT_EQ(menu->getTall(), 80 + th);
        menu->textPanel().getPos(x, y);
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y, 30);
        EXPECT_EQ(menu->textPanel().getWide(), 380);
        EXPECT_EQ(menu->textPanel().getTall(), th);
        menu->okButton().getPos(x, y);
        EXPECT_EQ(x, 170);
        EXPECT_EQ(y, 74 + th - 22);
    }
    CHudkitMenu_GameText *menu = nullptr;
};

TEST_F(GameTextMenu, TheWindowTakesTheTextsHeightAndStaysCentred) {
    const int one = text_tall("one line");
    ASSERT_GT(one, 0);
    const int three = text_tall("first\nsecond\nthird");
    EXPECT_EQ(three, 3 * one);
    expect_layout(three);
    // A long line wraps to the panel's width: more lines, same rules.
    const std::string words = "many words that run on and on across the whole width of the window and beyond "
                              "it so that the panel has to wrap them onto further lines";
    const int wrapped = text_tall(words);
    EXPECT_GT(wrapped, one);
    expect_layout(wrapped);
    EXPECT_STREQ(menu->titleBar().getText(), "Title");
    EXPECT_TRUE(menu->titleBar().isVisible());
}

TEST_F(GameTextMenu, ATextTallerThanTheScreenGivesANegativePosition) {
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "line\n";
    const int th = text_tall(lines);
    ASSERT_GT(th, 480);
    expect_layout(th);
    int x, y;
    menu->getPos(x, y);
    EXPECT_LT(y, 0);
}

TEST_F(GameTextMenu, AnEmptyTitleHidesTheBarAndOkStillCloses) {
    ASSERT_TRUE(host.run({"menu_gametext", "", "Some text"}));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->titleBar().isVisible());
    EXPECT_FALSE(menu->closeButton().isVisible());
    EXPECT_TRUE(menu->okButton().isVisible());
    menu->okButton().doClick();
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::out);
}

TEST_F(GameTextMenu, TheCommandNeedsThreeWordsAndReplacesTheTextWithoutANewFade) {
    ASSERT_TRUE(host.run({"menu_gametext", "Title"}));
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(host.run({"menu_gametext", "Title", "first"}));
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::in);
    for (int i = 0; i < 5; ++i)
        frame(0.1f);
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::none);
    ASSERT_TRUE(host.run({"menu_gametext", "Other", "first\nsecond"}));
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::none);
    EXPECT_STREQ(menu->titleBar().getText(), "Other");
}

} // namespace
