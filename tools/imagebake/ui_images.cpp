// ui_images.cpp - drawing each UI picture.
#include "ui_images.h"

#include "canvas.h"

#include "vgui/font.h"

namespace imagebake {

namespace {

// Draws each picture in code and lists it in a table with its name, size and drawing function.
// Callers walk the table through ui_images, pass an entry's size to its draw function and get the
// image back by value. Each function paints a new Canvas from back to front, so the order of calls
// decides what stays visible. Marks and message icons scale with the size passed in, while
// junction and lamp cells ignore it.
constexpr Paint white{255, 255, 255, 255};
constexpr Paint shadow{0, 0, 0, 110};
constexpr int bold = 700;

// A mark with a soft shadow below-right, so it reads on light themes too.
vgui::RgbaImage close_mark(int w, int h) {
    Canvas c(w, h);
    const double m = w * 0.22, stroke = w * 0.16;
    // The shadow pass must come first so the white covers it. dx shifts both axes, by 1.5 pixels
    // at any size.
    for (auto [dx, paint] : {std::pair{1.5, shadow}, std::pair{0.0, white}}) {
        c.line(m + dx, m + dx, w - m + dx, h - m + dx, stroke, paint);
        c.line(w - m + dx, m + dx, m + dx, h - m + dx, stroke, paint);
    }
    return c.image();
}

vgui::RgbaImage check_mark(int w, int h) {
    Canvas c(w, h);
    const double stroke = w * 0.15;
    for (auto [dx, paint] : {std::pair{1.5, shadow}, std::pair{0.0, white}}) {
        c.line(w * 0.18 + dx, h * 0.52 + dx, w * 0.42 + dx, h * 0.76 + dx, stroke, paint);
        // Starts where the short stroke ends; the round line ends close the corner.
        c.line(w * 0.42 + dx, h * 0.76 + dx, w * 0.84 + dx, h * 0.22 + dx, stroke, paint);
    }
    return c.image();
}

// A round icon: a dark rim, a coloured face, a white sign.
vgui::RgbaImage round_icon(int w, int h, Paint face, unsigned char sign) {
    Canvas c(w, h);
    // The radius follows the width alone, so the icon expects a square. At 64 pixels r is 29.44
    // and the face is 3.2 smaller, which leaves the rim.
    const double cx = w / 2.0, cy = h / 2.0, r = w * 0.46;
    c.disc(cx, cy, r, {20, 30, 60, 255});
    c.disc(cx, cy, r - w * 0.05, face);
    c.disc(cx - r * 0.25, cy - r * 0.3, r * 0.45, {255, 255, 255, 40}); // a highlight
    vgui::Font font("Arial", static_cast<int>(h * 0.8), 0, 0.0f, bold, false, false, false, false);
    c.glyph(font, sign, cx, cy, white);
    return c.image();
}

vgui::RgbaImage question_icon(int w, int h) { return round_icon(w, h, {40, 110, 210, 255}, '?'); }

vgui::RgbaImage information_icon(int w, int h) { return round_icon(w, h, {30, 140, 90, 255}, 'i'); }

vgui::RgbaImage exclamation_icon(int w, int h) {
    Canvas c(w, h);
    const double top = h * 0.06, bottom = h * 0.92, left = w * 0.04, right = w * 0.96;
    c.triangle(w / 2.0, top, right, bottom, left, bottom, {70, 40, 0, 255});
    const double inset = w * 0.07;
    // The corners move further in than the base, at 64 pixels 8.1 from the top against 3.1 from
    // the bottom, because an even border is longer when measured through a sharp corner.
    c.triangle(w / 2.0, top + inset * 1.8, right - inset * 1.5, bottom - inset * 0.7, left + inset * 1.5,
               bottom - inset * 0.7, {250, 200, 30, 255});
    c.line(w / 2.0, h * 0.36, w / 2.0, h * 0.62, w * 0.11, {30, 20, 0, 255});
    c.disc(w / 2.0, h * 0.76, w * 0.065, {30, 20, 0, 255});
    return c.image();
}

// Dashboard cells: the flow bars run through the middle (pixels 10 to 14),
// so the pieces are round and centred to sit on them.
vgui::RgbaImage source_cell(int w, int h) {
    Canvas c(w, h);
    c.disc(w / 2.0, h / 2.0, w * 0.46, {20, 50, 30, 255});
    c.ring(w / 2.0, h / 2.0, w * 0.40, w * 0.30, {80, 230, 120, 255});
    // Three strokes sharing end points make one zigzag. Their width of 2.2 is in pixels and does
    // not scale with the cell.
    c.line(w * 0.55, h * 0.2, w * 0.40, h * 0.52, 2.2, {240, 255, 200, 255});
    c.line(w * 0.40, h * 0.52, w * 0.60, h * 0.48, 2.2, {240, 255, 200, 255});
    c.line(w * 0.60, h * 0.48, w * 0.45, h * 0.8, 2.2, {240, 255, 200, 255});
    return c.image();
}

vgui::RgbaImage junction_cell(Paint core, Paint rim) {
    Canvas c(25, 25);
    // 12.5 is the centre of the middle pixel of 25, so the rings come out symmetrical.
    c.disc(12.5, 12.5, 9.5, {30, 30, 35, 255});
    c.ring(12.5, 12.5, 9.5, 7.5, rim);
    c.disc(12.5, 12.5, 4.5, core);
    return c.image();
}

// The unused parameters keep the signature that UiImage's draw pointer needs.
vgui::RgbaImage junction_off(int, int) { return junction_cell({70, 70, 80, 255}, {120, 120, 130, 255}); }

vgui::RgbaImage junction_on(int, int) { return junction_cell({150, 255, 240, 255}, {60, 200, 220, 255}); }

vgui::RgbaImage lamp_cell(Paint glass, Paint glow, bool lit) {
    Canvas c(25, 25);
    // The halo goes down first, so the body of radius 9 leaves its outer 3 pixels showing. Only
    // the colour of glow is used; its opacity here is fixed at 90.
    if (lit)
        c.disc(12.5, 12.5, 12.0, {glow.r, glow.g, glow.b, 90});
    c.disc(12.5, 12.5, 9.0, {40, 25, 20, 255});
    c.disc(12.5, 12.5, 7.5, glass);
    c.disc(10.0, 10.0, 2.5, {255, 255, 255, lit ? 200 : 70});
    return c.image();
}

vgui::RgbaImage target_off(int, int) { return lamp_cell({110, 20, 20, 255}, {0, 0, 0, 0}, false); }

vgui::RgbaImage target_on(int, int) { return lamp_cell({255, 230, 90, 255}, {255, 220, 80, 0}, true); }

// The db_img2 to db_img5 entries must stay 25 x 25, the size fixed in their draw functions.
constexpr UiImage images[] = {
    {"bttn_close", 32, 32, close_mark},
    {"checkbox", 32, 32, check_mark},
    {"mb_exclamation", 64, 64, exclamation_icon},
    {"mb_question", 64, 64, question_icon},
    {"mb_information", 64, 64, information_icon},
    {"db_img1", 25, 25, source_cell},
    {"db_img2", 25, 25, junction_off},
    {"db_img3", 25, 25, junction_on},
    {"db_img4", 25, 25, target_off},
    {"db_img5", 25, 25, target_on},
};

} // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const UiImage> ui_images() { return images; }

std::string ui_image_file_name(const UiImage &image) { return std::string("gfx/vgui/") + image.name + ".tga"; }

} // namespace imagebake
