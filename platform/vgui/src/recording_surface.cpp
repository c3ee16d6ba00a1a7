// recording_surface.cpp - draw calls kept as data.
#include "vgui/recording_surface.h"

#include "vgui/font.h"

#include <string>

namespace vgui {

// Turns draw calls into a list of records that can be read back later. beginPanel adds an entry
// for the panel and keeps it in current_; the draw calls that follow start from a copy of it, made
// by next, and so carry that panel, origin and clip. It must therefore come before a panel's
// drawing. Rectangles are stored as given, relative to the origin and not clipped.
RecordingSurface::Call RecordingSurface::next(Call::Kind kind) const {
    Call call = current_;
    call.kind = kind;
    return call;
}

// Panels come in paint order, and one painted twice is listed twice.
std::vector<const Panel *> RecordingSurface::paintedPanels() const {
    std::vector<const Panel *> panels;
    for (const Call &call : calls_)
        if (call.kind == Call::Kind::panel)
            panels.push_back(call.panel);
    return panels;
}

// Leaves out the entry made by beginPanel, so a panel that was painted but drew nothing gives an
// empty list.
std::vector<RecordingSurface::Call> RecordingSurface::callsOf(const Panel *panel) const {
    std::vector<Call> out;
    for (const Call &call : calls_)
        if (call.panel == panel && call.kind != Call::Kind::panel)
            out.push_back(call);
    return out;
}

void RecordingSurface::beginPanel(const Panel *panel, int origin_x, int origin_y, Rect clip) {
    current_ = Call{};
    current_.panel = panel;
    current_.origin_x = origin_x;
    current_.origin_y = origin_y;
    current_.clip = clip;
    calls_.push_back(current_);
}

void RecordingSurface::fillRect(Rect rect, Color color) {
    Call call = next(Call::Kind::fill);
    call.rect = rect;
    call.color = color;
    calls_.push_back(call);
}

void RecordingSurface::outlineRect(Rect rect, Color color) {
    Call call = next(Call::Kind::outline);
    call.rect = rect;
    call.color = color;
    calls_.push_back(call);
}

void RecordingSurface::drawText(const Font &font, int x, int y, std::string_view text, Color color) {
    Call call = next(Call::Kind::text);
    // getTextSize takes a terminated string, which a string_view does not promise, so the text is
    // copied before it is measured.
    std::string copy(text);
    int wide, tall;
    font.getTextSize(copy.c_str(), wide, tall);
    // The rectangle is worked out from the measured text, with (x, y) as its top-left corner.
    call.rect = {x, y, x + wide, y + tall};
    call.color = color;
    call.text = std::move(copy);
    call.font = &font;
    calls_.push_back(call);
}

void RecordingSurface::drawTexturedRect(Rect rect, int texture_id, const RgbaImage *pixels, Color color) {
    Call call = next(Call::Kind::texture);
    call.rect = rect;
    call.color = color;
    call.texture_id = texture_id;
    // Only the id is recorded; the pixels are not kept.
    calls_.push_back(call);
}

} // namespace vgui
