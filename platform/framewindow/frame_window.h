// frame_window.h - a window that shows frames painted in memory and reports
// the keyboard and mouse as a Windows game window gets them.
//
// The caller owns the frames and the pace: it paints a frame, hands it to
// show(), then lets the window handle its events with serve() until the next
// frame is due. Events reach the caller's WindowEvents from inside serve(),
// on the calling thread, so nothing here needs a lock.
//
// Keys are Windows virtual-key codes whatever the system (the numeric
// keypad's digits are 96 to 105 and its '*' 106, the console key 192), and
// typed text comes apart from them as characters, as a Windows window gets
// WM_KEYDOWN and WM_CHAR: a caller that feeds keyboard hooks and a text line
// needs both. Mouse positions are pixels of the window's client area.
//
// Call order: open() (null, with the reason, when this build or this
// machine has no window to give), then per frame show() and serve(); the
// window ends with its object. A close asked for by the user (the title
// bar, Alt+F4) is only reported: the caller ends its run and destroys the
// window.
//
// Pitfalls: a frame is copied, so the caller may paint the next one at
// once; a client size the caller sets is reported back through resized()
// like the user's own.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace framewindow {

enum class MouseButton { left, right, middle };

// What the window reports; every call comes from inside serve().
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // `repeat`: the key was already down (the system's auto-repeat).
    virtual void key(int virtual_key, bool down, bool repeat) = 0;
    // One typed character (a code point), after the key that typed it.
    virtual void character(uint32_t code_point) = 0;
    virtual void mouse_move(int x, int y) = 0;
    virtual void mouse_button(MouseButton button, bool down) = 0;
    // The client area's new size, whoever changed it.
    virtual void resized(int width, int height) = 0;
    virtual void close_requested() = 0;
};

// A frame: rows top to bottom, 4 bytes R, G, B, A per pixel, no padding.
struct FrameView {
    const uint8_t *rgba = nullptr;
    int width = 0;
    int height = 0;
};

class FrameWindow {
public:
    virtual ~FrameWindow() = default;

    // Shows the frame, scaled to the client area when their sizes differ.
    virtual void show(const FrameView &frame) = 0;
    // Asks for a client area of this size.
    virtual void set_client_size(int width, int height) = 0;
    // Handles events until `time` has passed (none: only those waiting).
    virtual void serve(std::chrono::nanoseconds time) = 0;
    // The system's handle of the window as a number (an X window id, an
    // HWND), for tools that find windows by it.
    virtual uint64_t native_id() const = 0;
};

// Opens a window of that client size with the title, shown at once.
// Null, with `why` set to a sentence for the console, when there is none to
// be had: no display, or a build without a window toolkit.
std::unique_ptr<FrameWindow> open_frame_window(const std::string &title, int width, int height,
                                               WindowEvents &events, std::string &why);

} // namespace framewindow
