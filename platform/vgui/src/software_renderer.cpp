// software_renderer.cpp - clipped, blended drawing into an RGBA frame.
#include "vgui/software_renderer.h"

#include "vgui/cursor.h"
#include "vgui/font.h"

#include <algorithm>

namespace vgui {

namespace {

int mix(int src, int dst, int opacity) { return (src * opacity + dst * (255 - opacity) + 127) / 255; }

int modulate(int a, int b) { return (a * b + 127) / 255; }

// The pointer, tip at the top-left: 'X' outline, '.' fill.
constexpr const char *arrow_rows[] = {
    "X",          "XX",         "X.X",        "X..X",     "X...X",    "X....X",
    "X.....X",    "X......X",   "X.......X",  "X........X", "X.....XXXX", "X..X..X",
    "X.X X..X",   "XX  X..X",   "X    X..X",  "     X..X", "      XX",
};

} // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : frame_(std::max(width, 0), std::max(height, 0)), clip_{0, 0, frame_.width, frame_.height} {}

void SoftwareRenderer::clear(Color color) {
    for (size_t i = 0; i < frame_.pixels.size(); i += 4) {
        frame_.pixels[i] = static_cast<uint8_t>(color.r());
        frame_.pixels[i + 1] = static_cast<uint8_t>(color.g());
        frame_.pixels[i + 2] = static_cast<uint8_t>(color.b());
        frame_.pixels[i + 3] = 255;
    }
    beginPanel(nullptr, 0, 0, {0, 0, frame_.width, frame_.height});
}

void SoftwareRenderer::beginPanel(const Panel *panel, int origin_x, int origin_y, Rect clip) {
    origin_x_ = origin_x;
    origin_y_ = origin_y;
    clip_ = clip.intersect({0, 0, frame_.width, frame_.height});
}

void SoftwareRenderer::blend(int x, int y, int r, int g, int b, int opacity) {
    if (opacity <= 0 || !clip_.contains(x, y))
        return;
    uint8_t *px = frame_.at(x, y);
    px[0] = static_cast<uint8_t>(mix(r, px[0], opacity));
    px[1] = static_cast<uint8_t>(mix(g, px[1], opacity));
    px[2] = static_cast<uint8_t>(mix(b, px[2], opacity));
}

void SoftwareRenderer::fillRect(Rect rect, Color color) {
    Rect area = rect.moved(origin_x_, origin_y_).intersect(clip_);
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x)
            blend(x, y, color.r(), color.g(), color.b(), color.opacity());
}

void SoftwareRenderer::outlineRect(Rect rect, Color color) {
    if (rect.empty())
        return;
    // Four edges that do not overlap, so corners blend once.
    fillRect({rect.x0, rect.y0, rect.x1, rect.y0 + 1}, color);
    if (rect.y1 - rect.y0 > 1)
        fillRect({rect.x0, rect.y1 - 1, rect.x1, rect.y1}, color);
    fillRect({rect.x0, rect.y0 + 1, rect.x0 + 1, rect.y1 - 1}, color);
    if (rect.x1 - rect.x0 > 1)
        fillRect({rect.x1 - 1, rect.y0 + 1, rect.x1, rect.y1 - 1}, color);
}

void SoftwareRenderer::blitCoverage(const Glyph &glyph, int x, int y, Color color) {
    for (int gy = 0; gy < glyph.height; ++gy)
        for (int gx = 0; gx < glyph.width; ++gx)
            blend(x + gx, y + gy, color.r(), color.g(), color.b(), modulate(glyph.coverageAt(gx, gy), color.opacity()));
}

void SoftwareRenderer::drawText(const Font &font, int x, int y, std::string_view text, Color color) {
    int pen = x + origin_x_;
    for (char c : text) {
        const Glyph &glyph = font.getGlyph(static_cast<unsigned char>(c));
        blitCoverage(glyph, pen + glyph.offset_x, y + origin_y_, color);
        pen += glyph.advance;
    }
}

void SoftwareRenderer::drawTexturedRect(Rect rect, int texture_id, const RgbaImage *pixels, Color color) {
    if (!pixels || pixels->empty() || rect.empty())
        return;
    Rect dest = rect.moved(origin_x_, origin_y_);
    Rect area = dest.intersect(clip_);
    const long w = dest.x1 - dest.x0, h = dest.y1 - dest.y0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            // Nearest texel: stretches or shrinks the texture to the rectangle.
            const uint8_t *px = pixels->at(static_cast<int>((x - dest.x0) * pixels->width / w),
                                           static_cast<int>((y - dest.y0) * pixels->height / h));
            blend(x, y, modulate(px[0], color.r()), modulate(px[1], color.g()), modulate(px[2], color.b()),
                  modulate(px[3], color.opacity()));
        }
}

void SoftwareRenderer::drawCursor(const Cursor &cursor, int x, int y) {
    if (!cursor.isVisible())
        return;
    beginPanel(nullptr, 0, 0, {0, 0, frame_.width, frame_.height});
    int row = 0;
    for (const char *line : arrow_rows) {
        for (int col = 0; line[col]; ++col) {
            if (line[col] == 'X')
                blend(x + col, y + row, 0, 0, 0, 255);
            else if (line[col] == '.')
                blend(x + col, y + row, 255, 255, 255, 255);
        }
        ++row;
    }
}

} // namespace vgui
