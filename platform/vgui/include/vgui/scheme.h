// scheme.h - the application's look: its cursors and its default font.
//
// Scheme cursor numbers: 1 shows no cursor, 2 shows the pointer. Other
// numbers name no cursor and give null.
#pragma once

#include "vgui/cursor.h"
#include "vgui/vgui_api.h"

#include <memory>

namespace vgui {

class Font;

class VGUI_API Scheme {
public:
    enum class SchemeCursor { none = 1, arrow = 2 };

    Scheme();
    ~Scheme();
    Scheme(const Scheme &) = delete;
    Scheme &operator=(const Scheme &) = delete;

    Cursor *getCursor(SchemeCursor number);
    Cursor *getCursor(int number) { return getCursor(static_cast<SchemeCursor>(number)); }
    // The font used when a panel draws text without choosing one: the system
    // font "Arial", 14 pixels tall, made on first use.
    Font *getFont();

private:
    Cursor none_{Cursor::Shape::none};
    Cursor arrow_{Cursor::Shape::arrow};
    std::unique_ptr<Font> font_;
};

} // namespace vgui
