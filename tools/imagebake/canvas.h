// canvas.h - a small anti-aliased drawing surface for the UI pictures.
//
// Shapes are given in pixel units with (0, 0) at the top-left corner of the
// image; each pixel is sampled 4 x 4 times and a shape covers the fraction of
// samples inside it. Colours are composited "over" in ordinary opacity
// (255 opaque), so the result is an RGBA image ready for a TGA file.
#pragma once

#include "vgui/font.h"
#include "vgui/rgba_image.h"

#include <functional>

namespace imagebake {

struct Paint {
    int r, g, b, a; // a: opacity, 255 opaque
};

class Canvas {
public:
    Canvas(int wide, int tall) : image_(wide, tall) {}

    // Any shape given by an inside test on sample points.
    void fill(const std::function<bool(double x, double y)> &inside, Paint paint);
    void disc(double cx, double cy, double radius, Paint paint);
    void ring(double cx, double cy, double outer, double inner, Paint paint);
    // A thick line with round ends (a capsule) from (x0, y0) to (x1, y1).
    void line(double x0, double y0, double x1, double y1, double width, Paint paint);
    void triangle(double x0, double y0, double x1, double y1, double x2, double y2, Paint paint);
    // One character of `font`, its inked area centred on (cx, cy).
    void glyph(const vgui::Font &font, unsigned char c, double cx, double cy, Paint paint);

    const vgui::RgbaImage &image() const { return image_; }

private:
    void blend(int x, int y, Paint paint, int coverage);

    vgui::RgbaImage image_;
};

} // namespace imagebake
