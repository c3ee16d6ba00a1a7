// text_image.h - text drawn as an image, line feeds starting new lines.
//
// The image's size follows its text: the widest line by the number of lines
// times the font's height ("\r\n" counts as one line feed). Without a font
// (null) the scheme's default font is used. The text is drawn in the image
// colour (setColor).
#pragma once

#include "vgui/image.h"
#include "vgui/vgui_api.h"

#include <string>

namespace vgui {

class Font;

class VGUI_API TextImage : public Image {
public:
    explicit TextImage(const char *text);

    void setText(const char *text);
    const char *getText() const { return text_.c_str(); }
    void setFont(Font *font);
    Font *getFont() const;
    void getTextSize(int &wide, int &tall) const;

protected:
    void paint(Panel *panel) override;

private:
    void updateSize();

    std::string text_;
    Font *font_ = nullptr;
};

} // namespace vgui
