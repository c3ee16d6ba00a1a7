// Labels and text images: alignment inside the label, line feeds, text
// length limits and content fitting.
#include "vgui/font.h"
#include "vgui/label.h"
#include "vgui/recording_surface.h"

#include <gtest/gtest.h>

namespace {

using vgui::Label;
using vgui::Rect;
using vgui::RecordingSurface;
using Kind = RecordingSurface::Call::Kind;

// Keeps the text calls in the order they were painted and drops the rest, such as background
// fills, so tests can index the drawn strings.
std::vector<RecordingSurface::Call> texts_of(const RecordingSurface &surface) {
    std::vector<RecordingSurface::Call> out;
    for (const auto &call : surface.calls())
        if (call.kind == Kind::text)
            out.push_back(call);
    return out;
}

// The number counts along the rows, three to a row: it equals row * 3 + column, so 5 is the right
// column of the middle row.
struct AlignmentCase {
    int number;
    int column; // 0 left, 1 centre, 2 right
    int row;    // 0 top, 1 middle, 2 bottom
};

class LabelAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(LabelAlignment, PlacesTheTextByItsNumber) {
    const AlignmentCase c = GetParam();
    Label label("Hi", 0, 0, 100, 50);
    label.setContentAlignment(c.number); // the plain-number form
    int tw, th;
    label.getTextSize(tw, th);
    // An empty measurement would mean there is no visible text to place, so the test stops here.
    ASSERT_GT(tw, 0);
    RecordingSurface surface;
    label.paintTree(surface);
    auto texts = texts_of(surface);
    ASSERT_EQ(texts.size(), 1u);
    // The free space is halved with integer division, so an odd remainder leaves the extra pixel
    // on the right: a width of 11 gives (100 - 11) / 2 = 44.
    const int xs[] = {0, (100 - tw) / 2, 100 - tw};
    const int ys[] = {0, (50 - th) / 2, 50 - th};
    // The label sits at 0,0, so its free space starts at zero in both directions.
    EXPECT_EQ(texts[0].rect.x0, xs[c.column]);
    EXPECT_EQ(texts[0].rect.y0, ys[c.row]);
}

INSTANTIATE_TEST_SUITE_P(AllNine, LabelAlignment,
                         ::testing::Values(AlignmentCase{0, 0, 0}, AlignmentCase{1, 1, 0}, AlignmentCase{2, 2, 0},
                                           AlignmentCase{3, 0, 1}, AlignmentCase{4, 1, 1}, AlignmentCase{5, 2, 1},
                                           AlignmentCase{6, 0, 2}, AlignmentCase{7, 1, 2},
                                           AlignmentCase{8, 2, 2}));

TEST(Label, TextTakesTheForegroundColourAndTheGivenLength) {
    Label label("", 0, 0, 80, 20);
    // The length comes first and cuts the string, so only "abc" is kept for both getText and
    // painting.
    label.setText(3, "abcdef");
    label.setFgColor(10, 20, 30, 40);
    char buffer[8];
    label.getText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc");
    RecordingSurface surface;
    label.paintTree(surface);
    auto texts = texts_of(surface);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "abc");
    // The fourth value has to come through as well, not only the three colours.
    EXPECT_EQ(texts[0].color, (vgui::Color{10, 20, 30, 40}));
}

TEST(Label, LengthLongerThanTheTextStopsAtTheTerminator) {
    Label label("", 0, 0, 80, 20);
    // The length is an upper limit: reading must end at the terminator and not go on for 100
    // characters.
    label.setText(100, "ab");
    // Two bytes leave room for one character and the terminator, so the copy must drop the "b".
    char buffer[2];
    label.getText(buffer, sizeof buffer); // cut to the buffer
    EXPECT_STREQ(buffer, "a");
}

TEST(Label, FittedLabelTakesItsTextSize) {
    // A label built from text alone starts out fitted, so its size follows the text without
    // further calls.
    Label label("Hello");
    int tw, th;
    label.getTextSize(tw, th);
    EXPECT_EQ(label.getWide(), tw);
    EXPECT_EQ(label.getTall(), th);
    // Turning fitting off keeps the size reached so far, and the longer text set next must not
    // widen the label.
    label.setContentFitted(false);
    label.setText(20, "Hello, longer text");
    EXPECT_EQ(label.getWide(), tw);
}

TEST(TextImage, LineFeedsStartNewLinesOneFontHeightApart) {
    // Text is drawn from inside a panel's paint, because drawing calls made outside of it are
    // ignored.
    struct Holder : vgui::Panel {
        // Mixes both kinds of line break. The '\r' must be neither measured nor drawn, and the
        // text counts as three lines.
        vgui::TextImage text{"first\r\nsecond line\nx"};
        Holder() : Panel(0, 0, 300, 100) {}
        void paint() override { text.doPaint(this); }
    } holder;
    vgui::Font *font = holder.text.getFont();
    int w, h;
    holder.text.getTextSize(w, h);
    int widest, tall;
    font->getTextSize("second line", widest, tall);
    // The image is as wide as its longest line measured alone, not as the sum of the lines.
    EXPECT_EQ(w, widest);
    EXPECT_EQ(h, 3 * font->getTall());
    RecordingSurface surface;
    holder.paintTree(surface);
    auto texts = texts_of(surface);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "first");
    EXPECT_EQ(texts[1].text, "second line");
    // The third line has index 2, so it starts two font heights down.
    EXPECT_EQ(texts[2].rect.y0, 2 * font->getTall());
}

} // namespace
