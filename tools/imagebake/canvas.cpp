// canvas.cpp - supersampled shapes composited over an RGBA image.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace imagebake {

namespace {

// Turns each shape into an inside test, counts how many of a pixel's sample points pass it, and
// composites the paint by that fraction. Disc, ring, line and triangle go through fill, which
// visits the whole image, so parts of a shape beyond its edges are simply not sampled. glyph takes
// coverage from the font instead and does its own bounds check. Both paths end in blend, which
// changes the image at once, so later calls paint over earlier ones.
constexpr int samples = 4; // per axis and pixel

double segment_distance(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    // Position of the nearest point along the segment, clamped below so that past an end the
    // distance is to the end point; this rounds the ends of a line. A zero-length segment uses t =
    // 0 and draws as a disc.
    double t = length2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

double edge(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

void Canvas::blend(int x, int y, Paint paint, int coverage) {
    const int alpha = paint.a * coverage / 255;
    if (alpha <= 0)
        return;
    uint8_t *px = image_.at(x, y);
    const int dst_a = px[3];
    // Stored colours are not premultiplied, so mix divides by the resulting alpha. White at
    // coverage 127 over opaque black gives alpha 127, out_a 255 and channels of 127; over an empty
    // pixel the paint's colour is kept unchanged.
    const int out_a = alpha + dst_a * (255 - alpha) / 255;
    auto mix = [&](int src, int dst) {
        return out_a == 0 ? 0 : (src * alpha + dst * dst_a * (255 - alpha) / 255) / out_a;
    };
    px[0] = static_cast<uint8_t>(mix(paint.r, px[0]));
    px[1] = static_cast<uint8_t>(mix(paint.g, px[1]));
    px[2] = static_cast<uint8_t>(mix(paint.b, px[2]));
    px[3] = static_cast<uint8_t>(out_a);
}

void Canvas::fill(const std::function<bool(double, double)> &inside, Paint paint) {
    for (int y = 0; y < image_.height; ++y)
        for (int x = 0; x < image_.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    hits += inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples) ? 1 : 0;
            blend(x, y, paint, hits * 255 / (samples * samples));
        }
}

void Canvas::disc(double cx, double cy, double radius, Paint paint) {
    fill([=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; }, paint);
}

void Canvas::ring(double cx, double cy, double outer, double inner, Paint paint) {
    fill(
        [=](double x, double y) {
            double d = std::hypot(x - cx, y - cy);
            return d <= outer && d >= inner;
        },
        paint);
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, Paint paint) {
    fill([=](double x, double y) { return segment_distance(x, y, x0, y0, x1, y1) <= width / 2; }, paint);
}

void Canvas::triangle(double x0, double y0, double x1, double y1, double x2, double y2, Paint paint) {
    fill(
        [=](double x, double y) {
            double a = edge(x0, y0, x1, y1, x, y), b = edge(x1, y1, x2, y2, x, y), c = edge(x2, y2, x0, y0, x, y);
            // Accepting both signs lets the corners be given clockwise or anticlockwise.
            return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
        },
        paint);
}

void Canvas::glyph(const vgui::Font &font, unsigned char c, double cx, double cy, Paint paint) {
    const vgui::Glyph &g = font.getGlyph(c);
    // An inverted, empty box: the first inked pixel sets all four sides, and right stays -1 when
    // there is no ink.
    int left = g.width, right = -1, top = g.height, bottom = -1;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.coverageAt(x, y) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return;
    // Where glyph column 0 lands, hence the minus left. Ink in columns 2 to 7 centred on 32 starts
    // at 29, so x0 is 27.
    const int x0 = static_cast<int>(std::lround(cx - (right - left + 1) / 2.0)) - left;
    const int y0 = static_cast<int>(std::lround(cy - (bottom - top + 1) / 2.0)) - top;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (x0 + x >= 0 && x0 + x < image_.width && y0 + y >= 0 && y0 + y < image_.height)
                blend(x0 + x, y0 + y, paint, g.coverageAt(x, y));
}

} // namespace imagebake
