// viewport_link.h - what the interface needs of the one viewport.
//
// The nine operations, the keyboard hook and the key filter reach the
// viewport only through this link, so they work (and are tested) before and
// without it. The link is null until `init` has built the viewport; every
// operation that needs the viewport is skipped while it is null. The viewport
// code supplies the implementation and registers it once with
// set_viewport_link.
#pragma once

namespace hudkit {

class ViewportLink {
public:
    virtual ~ViewportLink() = default;

    virtual void set_cursor_mode(bool on) = 0;
    virtual bool get_cursor_mode() const = 0;
    // The per-frame think pass, run after the frame globals are stored.
    virtual void think() = 0;
    virtual void set_state(int state, int value) = 0;
    // A window was visible at the last think pass, or the save notice is up.
    virtual bool input_captured() const = 0;
    virtual bool save_notice_active() const = 0;
    // Fades out the last visible window; false when there is none (Esc).
    virtual bool close_top_window() = 0;
    // Types `c` into the keypad menu when it exists and is visible; false
    // (and nothing typed) otherwise.
    virtual bool keypad_press(char c) = 0;
};

ViewportLink *viewport_link();
void set_viewport_link(ViewportLink *link);

} // namespace hudkit
