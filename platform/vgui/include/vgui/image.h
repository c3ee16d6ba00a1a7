// image.h - something a panel can draw inside itself: text, a bitmap.
//
// An image has a position (inside the panel that paints it), a size and a
// colour. doPaint(panel) is called from that panel's paint or
// paintBackground; the image's draw helpers forward to the panel with the
// image's position added.
#pragma once

#include "vgui/color.h"
#include "vgui/vgui_api.h"

namespace vgui {

class Font;
class Panel;

class VGUI_API Image {
public:
    Image() = default;
    virtual ~Image() = default;
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;

    void setPos(int x, int y);
    void getPos(int &x, int &y) const;
    virtual void setSize(int wide, int tall);
    void getSize(int &wide, int &tall) const;
    virtual void setColor(Color color) { color_ = color; }
    void getColor(Color &color) const { color = color_; }

    // Paints the image into `panel`, which must be painting now.
    void doPaint(Panel *panel);

protected:
    virtual void paint(Panel *panel) = 0;

    void drawSetColor(Color color);
    void drawFilledRect(int x0, int y0, int x1, int y1);
    void drawSetTextFont(Font *font);
    void drawSetTextColor(Color color);
    void drawSetTextPos(int x, int y);
    void drawPrintText(const char *text, int length);
    void drawSetTexture(int id);
    void drawTexturedRect(int x0, int y0, int x1, int y1);

    Color color_{255, 255, 255, 0};

private:
    Panel *panel_ = nullptr; // set only during doPaint
    int x_ = 0, y_ = 0, wide_ = 0, tall_ = 0;
};

} // namespace vgui
