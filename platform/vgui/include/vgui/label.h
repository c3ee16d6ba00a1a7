// label.h - a panel showing one text image, aligned inside the panel.
//
// The text is drawn in the panel's foreground colour, over the background
// that Panel::paintBackground fills. Content alignments, numbered 0 to 8:
//   0 north-west  1 north   2 north-east
//   3 west        4 centre  5 east
//   6 south-west  7 south   8 south-east
// A fitted label (setContentFitted(true)) takes the size of its text whenever
// the text or the font changes. Label(text) starts fitted; the constructor
// with a rectangle starts unfitted. A label takes no mouse input (it shows
// text; the panel behind it keeps the cursor); a class built on it that wants
// the mouse turns it back on.
#pragma once

#include "vgui/panel.h"
#include "vgui/text_image.h"
#include "vgui/vgui_api.h"

namespace vgui {

class Font;

class VGUI_API Label : public Panel {
public:
    enum class Alignment { northwest, north, northeast, west, center, east, southwest, south, southeast };

    explicit Label(const char *text);
    Label(const char *text, int x, int y, int wide, int tall);

    // Takes at most `length` bytes of `text`, stopping at a zero byte.
    void setText(int length, const char *text);
    // Copies the text into `buffer` of `size` bytes, cut and zero-terminated.
    void getText(char *buffer, int size) const;
    void setFont(Font *font);
    void setContentAlignment(Alignment alignment) { alignment_ = alignment; }
    // The same by number, 0 to 8 as listed above; other numbers draw as 0.
    void setContentAlignment(int alignment) { alignment_ = static_cast<Alignment>(alignment); }
    void setContentFitted(bool state);
    void getTextSize(int &wide, int &tall) const { text_.getTextSize(wide, tall); }
    TextImage *getTextImage() { return &text_; }

protected:
    void paint() override;

private:
    void fitContent();

    TextImage text_;
    Alignment alignment_ = Alignment::northwest;
    bool content_fitted_ = false;
};

} // namespace vgui
