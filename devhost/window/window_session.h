// window_session.h - the client's frames in a window, and the window's keys
// and mouse fed to the client as the engine feeds its own window's.
//
// Keys go through ClientHost::key_event (the keyboard hooks, the UI's key
// filter, the bindings or the open console) and typed characters into the
// console's line; the mouse through ClientHost::mouse_move and
// mouse_button, in the frame's pixels: the same paths as the console's
// "press" and "click". A resize snaps the window to a screen size the UI
// supports (screen_sizes.h); the client keeps drawing at the size it
// started with (the UI lays its panels out once per process), and the
// window scales the frames to fit.
//
// Call order: open() once the client has loaded its plug-in; per frame
// wait() for the frame's time (it handles the window's events, and the
// operator's console's when given) and present() after the client's frame;
// stop when closed() says the user closed the window.
#pragma once

#include "window/screen_sizes.h"

#include "framewindow/frame_window.h"

#include <chrono>
#include <memory>

namespace devhost {

class ClientHost;
class Console;
class ConsoleInput;

class WindowSession : public framewindow::WindowEvents {
public:
    // Null, after a console line saying why, when no window can be opened.
    static std::unique_ptr<WindowSession> open(ClientHost &client, Console &console);
    WindowSession(ClientHost &client, Console &console);

    void present();
    void wait(std::chrono::duration<float> time, ConsoleInput *input);
    bool closed() const { return closed_; }

    void key(int virtual_key, bool down, bool repeat) override;
    void character(uint32_t code_point) override;
    void mouse_move(int x, int y) override;
    void mouse_button(framewindow::MouseButton button, bool down) override;
    void resized(int width, int height) override;
    void close_requested() override;

private:
    void take_size(ScreenSize size);

    ClientHost &client_;
    Console &console_;
    std::unique_ptr<framewindow::FrameWindow> window_;
    ScreenSize frame_;
    ScreenSize shown_;
    // A size asked for and not yet answered: an answer of another size is
    // the system's last word (a tiled or maximised window), taken as it is.
    bool awaiting_size_ = false;
    bool closed_ = false;
};

} // namespace devhost
