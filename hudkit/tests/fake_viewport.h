// fake_viewport.h - a viewport link whose answers tests set, and which
// counts what the interface asked of it. Registers itself while it lives.
#pragma once

#include "interface/viewport_link.h"

#include <string>

// Stands in for the viewport: constructing it registers it with the library, and from then on
// calls made through the link read the flags a test has set or update its counters and logs. The
// destructor clears the link whichever object holds it, so keep one alive at a time.
struct FakeViewport : hudkit::ViewportLink {
    FakeViewport() { hudkit::set_viewport_link(this); }
    ~FakeViewport() override { hudkit::set_viewport_link(nullptr); }

    void set_cursor_mode(bool on) override { cursor = on; }
    bool get_cursor_mode() const override { return cursor; }
    void think() override { ++thinks; }
    // Calls append in order: (2, 1) then (3, 0) leaves "2=1 3=0 ".
    void set_state(int state, int value) override { states += std::to_string(state) + "=" + std::to_string(value) + " "; }
    bool input_captured() const override { return captured; }
    bool save_notice_active() const override { return save_notice; }
    bool close_top_window() override {
        if (windows_open == 0)
            return false;
        --windows_open;
        return true;
    }
    bool keypad_press(char c) override {
        if (!keypad_visible)
            return false;
        typed += c;
        return true;
    }

    bool cursor = false;
    bool captured = false;
    bool save_notice = false;
    int windows_open = 0;
    bool keypad_visible = false;
    int thinks = 0;
    std::string states;
    std::string typed;
};
