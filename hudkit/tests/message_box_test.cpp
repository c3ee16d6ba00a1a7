// The text panel and the message box over the real viewport, with the
// sample's fonts, pictures and texts: layout by flags, a growing text, Esc
// with two boxes, the load confirmation, the "msgbox" command, and boxes
// destroyed once closed.
#include "display/current_theme.h"
#include "display/design_grid.h"
#include "panels/message_box.h"
#include "panels/text_panel.h"
#include "panels/tooltip.h"
#include "resources/font_list.h"
#include "resources/image_loader.h"
#include "resources/text_lookup.h"
#include "viewport/msgbox_text.h"

#include "ui_fixture.h"

#include "os/key_hook.h"

#include "vgui/font.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace hudkit;

// Drives real panels through three doors: direct calls on the viewport, console commands run by
// the host, and the plug-in's operation table. Closing a box only starts its fade; it is detached
// and destroyed in later frames, so tests must step frames before they count boxes or look for the
// viewport to have forgotten one. The helpers read the live panel tree and return plain lists and
// strings that one expectation can compare. Box pointers are borrowed from that tree and dangle
// once the box has settled.
class MessageBoxTest : public UiTest {
protected:
    // Points the host's files at the sample folder, which the expected texts, fonts and pictures
    // below depend on; the slot table itself is left alone.
    void add_host_slots(hudkit_host_table &) override { host.folder = std::filesystem::path(NW_SOURCE_DIR) / "sample"; }

    // Frames until the box has faded out and the viewport has let it go.
    void close_and_settle() {
        // The fade and the removal happen in separate frames: 0.3 of frame time finishes the fade
        // and a further frame detaches the box, so four steps of 0.1 cover both.
        for (int i = 0; i < 4; ++i)
            frame(0.1f);
    }

    // The boxes on the viewport, oldest first.
    std::vector<CHudkit_MessageBox *> boxes() const {
        std::vector<CHudkit_MessageBox *> found;
        // The viewport has other children too, so the cast picks out the boxes. Child order is
        // creation order, which lets tests index the result by the order in which they opened the
        // boxes.
        for (int i = 0; i < view->getChildCount(); ++i)
            if (auto *box = dynamic_cast<CHudkit_MessageBox *>(view->getChild(i)))
                found.push_back(box);
        return found;
    }

    // Counts the panel itself and everything below it, so a panel without children counts 1.
    static int tree_size(const vgui::Panel &panel) {
        int n = 1;
        for (int i = 0; i < panel.getChildCount(); ++i)
            n += tree_size(*panel.getChild(i));
        return n;
    }

    static std::vector<int> rect(const vgui::Panel &p) {
        int x, y;
        p.getPos(x, y);
        return {x, y, p.getWide(), p.getTall()};
    }

    // A wrapped text with the line breaks wrapping added taken out again.
    static std::string unwrapped(std::string text) {
        // The hyphenated breaks must go first: "ab-\ncd" becomes "abcd", while removing bare line
        // breaks first would leave "ab-cd". Breaks that were in the text from the start are
        // removed as well.
        for (size_t at; (at = text.find("-\n")) != std::string::npos;)
            text.erase(at, 2);
        for (size_t at; (at = text.find('\n')) != std::string::npos;)
            text.erase(at, 1);
        return text;
    }
};

TEST_F(MessageBoxTest, TextPanelWrapsOnlyWhenAsked) {
    const char *text = "The quick brown fox jumps over the lazy dog\nagain";
    CHudkit_TextPanel plain(0, 0, 80, 20), wrapped(0, 0, 80, 20);
    plain.setParent(view);
    wrapped.setParent(view);
    plain.setText(text);
    wrapped.setFont(1);
    wrapped.setWrap(true);
    wrapped.setText(text);
    EXPECT_STREQ(plain.getTextImage()->getText(), text);
    const std::string lines = wrapped.getTextImage()->getText();
    // One of the three breaks is the text's own, so wrapping must have added at least two.
    EXPECT_GE(std::count(lines.begin(), lines.end(), '\n'), 3);
    EXPECT_EQ(unwrapped(lines), "The quick brown fox jumps over the lazy dogagain");
    // Every line fits the panel.
    size_t start = 0;
    // The last line has no line break, so its end is clamped to the text's size and the next start
    // lies one past it, ending the loop. For "ab\ncd" the pairs of start and end are 0, 2 and 3,
    // 5; then start is 6 and exceeds 5.
    for (size_t end; start <= lines.size(); start = end + 1) {
        end = std::min(lines.find('\n', start), lines.size());
        int w, t;
        getFont(1)->getTextSize(lines.substr(start, end - start).c_str(), w, t);
        // The blank after the last word and a hyphen are not counted.
        const int slack = getFont(1)->getGlyph(' ').advance + getFont(1)->getGlyph('-').advance;
        EXPECT_LT(w, 80 + slack) << lines.substr(start, end - start);
    }
    // No background of its own; the text takes the theme's text colour.
    int r, g, b, a;
    wrapped.getBgColor(r, g, b, a);
    // Alpha counts transparency in this toolkit: 255 draws nothing and 0 is solid.
    EXPECT_EQ(a, 255);
    vgui::Color colour;
    wrapped.getTextImage()->getColor(colour);
    current_theme().getPrimaryFontColor(false, r, g, b, a);
    EXPECT_EQ((std::vector<int>{colour.r(), colour.g(), colour.b(), colour.a()}), (std::vector<int>{r, g, b, a}));
}

TEST_F(MessageBoxTest, FlagsChooseButtonsAndIcon) {
    struct Case {
        int flags;
        const char *confirm, *dismiss; // keys; confirm null for one button
        bool icon;
    };
    // Bits by value: 2 gives Yes and No, 4 gives OK and Cancel, 8 is the exclamation icon, 16 the
    // question, 32 the information. So 40 is 32 + 8 and 18 is 16 + 2. Without 2 or 4 there is a
    // single OK button, which is the dismiss button.
    const std::vector<Case> cases = {
        {0, nullptr, "VGUI_OK", false},
        {6, "VGUI_Yes", "VGUI_No", false},         // 2 wins over 4
        {4, "VGUI_OK", "VGUI_Cancel", false},
        {40, nullptr, "VGUI_OK", true},            // exclamation, not information
        {18, "VGUI_Yes", "VGUI_No", true},
        {1, nullptr, "VGUI_OK", false},            // bit 0 means nothing
    };
    // The boxes stay open through the loop, so that afterwards each can be found at its case's
    // index.
    for (const Case &c : cases) {
        CHudkit_MessageBox *box = view->showMessageBox("Text", "Title", "cmd", c.flags);
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(box->getParent(), view);
        EXPECT_STREQ(box->dismissButton().getText(), std::string(lookup(c.dismiss)).c_str());
        // The button row follows the text's height. At scale 1 a text 20 tall spans 30 to 50, the
        // buttons 72 to 94, and the box ends at 100.
        const int row = scale_y(74) + box->textPanel().getTall() - scale_y(22);
        if (c.confirm) {
            ASSERT_NE(box->confirmButton(), nullptr);
            EXPECT_STREQ(box->confirmButton()->getText(), std::string(lookup(c.confirm)).c_str());
            EXPECT_STREQ(box->confirmButton()->getCommand(), "cmd");
            // The pair straddles the middle of the 280 wide box with a gap of 8: 76 to 136 and 144
            // to 204. A lone button sits at 110 to 170.
            EXPECT_EQ(rect(*box->confirmButton()), (std::vector<int>{140 - 60 - 4, row, 60, 22}));
            EXPECT_EQ(rect(box->dismissButton()), (std::vector<int>{140 + 4, row, 60, 22}));
        } else {
            EXPECT_EQ(box->confirmButton(), nullptr);
            EXPECT_EQ(rect(box->dismissButton()), (std::vector<int>{(280 - 60) / 2, row, 60, 22}));
        }
        EXPECT_EQ(box->icon() != nullptr, c.icon);
        int x, y;
        box->textPanel().getPos(x, y);
        EXPECT_EQ(x, c.icon ? 52 : 10);
        EXPECT_EQ(y, 30);
    }
    // Index 3 is the case with flags 40, where both 8 and 32 are set and 8 wins; index 4 is flags
    // 18.
    EXPECT_EQ(boxes()[3]->icon()->bitmap(), LoadImage("mb_exclamation")->bitmap());
    EXPECT_EQ(boxes()[4]->icon()->bitmap(), LoadImage("mb_question")->bitmap());
}

TEST_F(MessageBoxTest, ALongerTextGrowsTheBoxAndKeepsItCentred) {
    CHudkit_MessageBox *small = view->showMessageBox("Short.", "", "", 0);
    const std::string long_text = "A much longer text that takes several lines in the box, so the box grows "
                                  "downwards and upwards alike, and the buttons move down with its bottom.";
    CHudkit_MessageBox *large = view->showMessageBox(long_text.c_str(), "", "", 0);
    const int h_small = small->textPanel().getTall(), h_large = large->textPanel().getTall();
    const int line = getFont(1)->getTall();
    EXPECT_EQ(h_small, line);
    EXPECT_GE(h_large, 3 * line);
    for (CHudkit_MessageBox *box : {small, large}) {
        const int h = box->textPanel().getTall();
        // A text 20 tall makes a box of 100 at y 190. Each further pair of pixels moves the top up
        // by one and the bottom down by one.
        EXPECT_EQ(rect(*box), (std::vector<int>{(640 - 280) / 2, (480 - 80 - h) / 2, 280, 80 + h}));
        EXPECT_EQ(box->textPanel().getWide(), 260);
    }
    int x, y_small, y_large;
    small->dismissButton().getPos(x, y_small);
    large->dismissButton().getPos(x, y_large);
    // Button positions are relative to the box, so they move by the text's whole growth and not by
    // half of it.
    EXPECT_EQ(y_large - y_small, h_large - h_small);
    // No title: the title bar and its close button stay hidden.
    EXPECT_FALSE(small->titleBar().isVisible());
    CHudkit_MessageBox *titled = view->showMessageBox("Text", "Title", "", 0);
    EXPECT_TRUE(titled->titleBar().isVisible());
    EXPECT_TRUE(titled->closeButton().isVisible());
}

TEST_F(MessageBoxTest, BoxesFadeInShowTheCursorAndEscapeClosesTheNewerFirst) {
    ASSERT_TRUE(host.run({"msgbox", "COURTYARD_ALARM", "COURTYARD_TITLE", "8"}));
    ASSERT_TRUE(host.run({"msgbox", "COURTYARD_ALARM", "COURTYARD_TITLE", "16"}));
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    // Opacity starts at 0 and changes only as frames pass, so nothing is visible yet.
    EXPECT_EQ(shown[0]->getOpacity(), 0.0f);
    EXPECT_EQ(shown[0]->getFade(), CHudkit_Panel::Fade::in);
    frame(0.1f);
    EXPECT_TRUE(ops.get_cursor_mode());
    // A result of 0 keeps the key from the game; the same call returns 1 at the end, when no box
    // is left.
    EXPECT_EQ(ops.key_event(1, 'a', "+attack"), 0); // keys swallowed while a box is open
    ASSERT_NE(ops.install_key_hook(nullptr), nullptr);
    constexpr os::WPARAM escape = 27;
    EXPECT_EQ(os::feed_keyboard_hooks(escape, os::key_message_flags(false, false)), 1);
    EXPECT_EQ(shown[1]->getFade(), CHudkit_Panel::Fade::out);
    // One Esc closes one box: the older must be untouched while the newer fades.
    EXPECT_EQ(shown[0]->getFade(), CHudkit_Panel::Fade::in);
    close_and_settle();
    // The second pointer is dead by now, so only the first may be used from here on.
    EXPECT_EQ(boxes(), (std::vector<CHudkit_MessageBox *>{shown[0]}));
    EXPECT_EQ(os::feed_keyboard_hooks(escape, os::key_message_flags(false, false)), 1);
    close_and_settle();
    EXPECT_EQ(ops.remove_key_hook(), 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(view->message_box_count(), 0);
    EXPECT_FALSE(ops.get_cursor_mode());
    EXPECT_EQ(ops.key_event(1, 'a', "+attack"), 1);
}

TEST_F(MessageBoxTest, MsgboxCommandFormatsItsArgumentAndNeedsThreeWords) {
    host.run({"msgbox", "COURTYARD_DONE", "COURTYARD_TITLE"});
    host.run({"msgbox", "COURTYARD_DONE", "COURTYARD_TITLE"});
    EXPECT_TRUE(boxes().empty());
    // The flags word is what the two calls above lack. The word after it is optional and fills the
    // text's conversion.
    host.run({"msgbox", "COURTYARD_DONE", "COURTYARD_TITLE", "32", "x"});
    ASSERT_EQ(boxes().size(), 1u);
    CHudkit_MessageBox *box = boxes()[0];
    // Only the shown side is unwrapped, so this holds as long as the sample text has no line break
    // of its own.
    EXPECT_EQ(unwrapped(box->textPanel().getTextImage()->getText()),
              format_msgbox_text(lookup("COURTYARD_DONE"), "x"));
    // Checks the inserted argument independently of the formatter, which the expectation above
    // uses for its own expected value.
    EXPECT_NE(std::string(box->textPanel().getTextImage()->getText()).find("x."), std::string::npos);
    EXPECT_EQ(box->icon()->bitmap(), LoadImage("mb_information")->bitmap());
    EXPECT_EQ(box->confirmButton(), nullptr);
    EXPECT_STREQ(box->titleBar().getText(), std::string(lookup("COURTYARD_TITLE")).c_str());
    // A missing key shows as itself; conversions in it stay text.
    host.run({"msgbox", "NO_SUCH_%n_%s", "", "0", "arg"});
    ASSERT_EQ(boxes().size(), 2u);
    // The argument replaces %s, while %n comes out unchanged.
    EXPECT_EQ(unwrapped(boxes()[1]->textPanel().getTextImage()->getText()), "NO_SUCH_%n_arg");
}

TEST_F(MessageBoxTest, LoadConfirmationRunsQuickload2OnYes) {
    // Entering state 255 is enough to make the viewport open the confirmation by itself.
    ops.set_state(1, 255);
    CHudkit_MessageBox *box = view->load_confirm_box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(view->game_state(), 255);
    EXPECT_EQ(box->icon()->bitmap(), LoadImage("mb_question")->bitmap());
    EXPECT_STREQ(box->confirmButton()->getText(), std::string(lookup("VGUI_Yes")).c_str());
    EXPECT_STREQ(box->titleBar().getText(), std::string(lookup("GameLoadingConfirmTitle")).c_str());
    frame(0.1f);
    EXPECT_TRUE(ops.get_cursor_mode());
    // Press and release go through the button's own mouse handling, unlike doClick, so the whole
    // path of a click is covered.
    box->confirmButton()->internalMousePressed(vgui::MouseCode::left);
    box->confirmButton()->internalMouseReleased(vgui::MouseCode::left);
    EXPECT_EQ(host.client_commands, "quickload2");
    close_and_settle();
    EXPECT_EQ(view->load_confirm_box(), nullptr); // destroyed, and forgotten
    EXPECT_TRUE(boxes().empty());
    // Nothing here sets the state back; closing the box did.
    EXPECT_EQ(view->game_state(), 0); // the cursor went off with the box
}

TEST_F(MessageBoxTest, LeavingState255HidesTheBoxAtOnce) {
    ops.set_state(1, 255);
    ASSERT_NE(view->load_confirm_box(), nullptr);
    ops.set_state(1, 0);
    // Hidden without a fade, but the panel still exists until the next frame, which is why the
    // pointer may be used here and is null after it.
    EXPECT_FALSE(view->load_confirm_box()->isVisible());
    frame(0.1f);
    EXPECT_EQ(view->load_confirm_box(), nullptr);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(host.client_commands, "");
    // Back to 255 makes a new box.
    ops.set_state(1, 255);
    EXPECT_NE(view->load_confirm_box(), nullptr);
}

TEST_F(MessageBoxTest, AThousandBoxesLeaveThePanelTreeAsItWas) {
    // Each picture the boxes use gets its one holder panel on the root when
    // it is first loaded; it stays, shared by every later box.
    for (const char *picture : {"bttn_close", "mb_question", "mb_information"})
        ASSERT_NE(LoadImage(picture), nullptr);
    frame(0.1f);
    const int children = view->getChildCount();
    const int panels = tree_size(host.root);
    for (int i = 0; i < 1000; ++i) {
        // Alternates a Yes and No box with the question icon and a single OK box with the
        // information icon.
        host.run({"msgbox", "COURTYARD_DONE", "COURTYARD_TITLE", i % 2 ? "18" : "32", "x"});
        CHudkit_MessageBox *box = boxes().back();
        frame(0.1f);
        box->dismissButton().doClick();
        close_and_settle();
    }
    EXPECT_EQ(view->getChildCount(), children);
    // Counting from the root also catches panels left behind outside the viewport's direct
    // children.
    EXPECT_EQ(tree_size(host.root), panels);
    EXPECT_EQ(view->message_box_count(), 0);
}

// A box per message, without end: the pictures the boxes draw (the close
// button, the three icons) keep one image handle each, however many boxes
// come and go.
TEST_F(MessageBoxTest, TenThousandBoxesKeepTheImageHandleCountFlat) {
    // Together these cover all three icons, both button pairs and the plain box.
    const char *flags[] = {"8", "18", "32", "4", "0"};
    auto open_and_close = [&](int i) {
        host.run({"msgbox", "COURTYARD_DONE", "COURTYARD_TITLE", flags[i % 5]});
        boxes().back()->dismissButton().doClick();
        frame(0.3f); // faded out
        frame(0.01f); // detached and destroyed
    };
    // One round of every variant loads each picture first; otherwise those first loads would look
    // like growth in the handle count.
    for (int i = 0; i < 5; ++i)
        open_and_close(i);
    const int handles = image_loader().handleCount();
    for (int i = 0; i < 10000; ++i)
        open_and_close(i);
    EXPECT_EQ(image_loader().handleCount(), handles);
    EXPECT_EQ(view->message_box_count(), 0);
}

} // namespace
