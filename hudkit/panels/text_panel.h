// text_panel.h - CHudkit_TextPanel: a block of text broken into lines to fit
// the panel's width, drawn through a vgui::TextImage. The body text of the
// message box and the menus.
//
// Call order: setFont and setWrap before setText; the text is laid out once,
// when it is set, for the panel's width at that moment (a later setSize does
// not re-wrap). Without wrap the text keeps only its own line feeds.
//
// A text panel has no background of its own (changeColor makes it
// invisible) and does not draw the CHudkit_Panel caption.
//
// The layout rules live in text_wrap.h; the operations below feed them the
// panel's width and its font's character widths.
#pragma once

#include "panels/panel.h"
#include "panels/text_wrap.h"

#include "vgui/text_image.h"

#include <memory>

namespace hudkit {

class CHudkit_TextPanel : public CHudkit_Panel {
public:
    CHudkit_TextPanel(int x, int y, int wide, int tall);

    // ---- CHudkit_Panel operations replaced
    void paintBackground() override;
    void setText(const char *text) override;
    void setFont(int index) override;
    void changeColor() override;

    // ---- operations added
    virtual void setWrap(bool on); // affects later setText calls
    virtual vgui::TextImage *getTextImage() { return text_image_.get(); }
    virtual bool isVowel(unsigned char c);
    virtual bool isBreakAfter(const unsigned char *word, int n, int i);
    virtual bool tryHyphenate(unsigned char *word, int n, const CharWidths &widths, int available, int *rest);
    // Wraps `length` bytes at `text` to the panel's width in its font; `text`
    // must hold wrapped_capacity(length) bytes.
    virtual void wrapText(char *text, int length);

    bool getWrap() const { return wrap_; }

private:
    std::unique_ptr<vgui::TextImage> text_image_;
    bool wrap_ = false;
};

} // namespace hudkit
