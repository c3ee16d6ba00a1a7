// window_session.cpp - the window's events turned into the client's input.
#include "window/window_session.h"

#include "client/client_host.h"
#include "client/key_names.h"
#include "console.h"
#include "console_input.h"

#include "vgui/mouse_code.h"

#include <algorithm>

namespace devhost {

namespace {

using clock = std::chrono::steady_clock;

// With the operator's console beside the window, the wait is cut into
// slices of this length so that typed lines are read between them.
constexpr std::chrono::milliseconds console_slice{10};

vgui::MouseCode mouse_code(framewindow::MouseButton button) {
    switch (button) {
    case framewindow::MouseButton::right: return vgui::MouseCode::right;
    case framewindow::MouseButton::middle: return vgui::MouseCode::middle;
    // Left, and a value outside the enumerators too, counts as the left button.
    default: return vgui::MouseCode::left;
    }
}

// A window coordinate in the frame's pixels, inside the frame.
int to_frame(int value, int shown, int frame) {
    // A width or height of zero would otherwise be a divisor below.
    if (shown <= 0)
        return 0;
    // Widened before multiplying so the product cannot overflow int. With 800 shown for a 640
    // frame, 400 gives 320; 900, past the edge, gives 720 and is clamped to 639.
    const long long scaled = static_cast<long long>(value) * frame / shown;
    return static_cast<int>(std::clamp<long long>(scaled, 0, frame - 1));
}

} // namespace

// shown_ copies frame_, which works because frame_ is declared first; until a resize is taken,
// mouse positions map one to one.
WindowSession::WindowSession(ClientHost &client, Console &console)
    : client_(client), console_(console), frame_{client.options().width, client.options().height}, shown_(frame_) {}

std::unique_ptr<WindowSession> WindowSession::open(ClientHost &client, Console &console) {
    auto session = std::make_unique<WindowSession>(client, console);
    std::string why;
    // The session is passed as the event receiver, so it must exist before the window. window_ is
    // still null during this call, which resized() relies on to recognise the first show.
    session->window_ =
        framewindow::open_frame_window("devhost", session->frame_.width, session->frame_.height, *session, why);
    if (!session->window_) {
        console.printf("devhost: cannot open a window: %s\n", why.c_str());
        return nullptr;
    }
    console.printf("devhost: window open, %dx%d, id 0x%llx\n", session->frame_.width, session->frame_.height,
                   static_cast<unsigned long long>(session->window_->native_id()));
    return session;
}

// Needs the window that open() creates. The size passed is the frame's own, not shown_.
void WindowSession::present() {
    const vgui::RgbaImage &frame = client_.frame();
    window_->show({frame.pixels.data(), frame.width, frame.height});
}

// The body runs at least once, so events are served even when time is zero or negative. With a
// console, 25 ms becomes slices of at most 10, 10 and 5 ms; closing the window or a quit request
// ends the wait early.
void WindowSession::wait(std::chrono::duration<float> time, ConsoleInput *input) {
    const clock::time_point due = clock::now() + std::chrono::duration_cast<clock::duration>(time);
    do {
        // The deadline may pass between the loop's test and this line, so a negative remainder
        // becomes zero.
        clock::duration left = std::max(due - clock::now(), clock::duration::zero());
        if (input)
            left = std::min<clock::duration>(left, console_slice);
        window_->serve(left);
        // Zero time, because the window's serve above has already done this slice's waiting.
        if (input)
            input->serve(std::chrono::duration<float>::zero());
    } while (clock::now() < due && !closed_ && !(input && input->quit_requested()));
}

void WindowSession::key(int virtual_key, bool down, bool) {
    // The client knows a held key from its own record of keys down.
    if (std::optional<KeyCode> key = find_virtual_key(virtual_key))
        client_.key_event(*key, down);
}

void WindowSession::character(uint32_t code_point) { client_.type_character(code_point); }

void WindowSession::mouse_move(int x, int y) {
    client_.mouse_move(to_frame(x, shown_.width, frame_.width), to_frame(y, shown_.height, frame_.height));
}

void WindowSession::mouse_button(framewindow::MouseButton button, bool down) {
    client_.mouse_button(mouse_code(button), down);
}

// With a 640x480 frame, a drag to 1100x700 picks 800x600, since 1024x768 is too tall, and asks the
// window for it; the next call takes whatever size arrives.
void WindowSession::resized(int width, int height) {
    const ScreenSize got{width, height};
    if (!window_ || awaiting_size_) { // the first show, or the answer to a size asked for

        awaiting_size_ = false;
        take_size(got);
        return;
    }
    const ScreenSize pick = pick_screen_size(got, frame_);
    if (pick == got) {
        take_size(got);
        return;
    }
    // Set before the request, so an answer delivered inside set_client_size is already recognised
    // as one.
    awaiting_size_ = true;
    window_->set_client_size(pick.width, pick.height);
}

void WindowSession::take_size(ScreenSize size) {
    // An empty size keeps the last usable one for mouse scaling, and an unchanged size prints no
    // second line.
    if (size == shown_ || size.width <= 0 || size.height <= 0)
        return;
    shown_ = size;
    console_.printf("devhost: window %dx%d, frames %dx%d\n", size.width, size.height, frame_.width, frame_.height);
}

void WindowSession::close_requested() {
    if (closed_)
        return;
    // Ends the loop in wait(); the window object itself lives until the session is destroyed.
    closed_ = true;
    console_.print("devhost: window closed\n");
}

} // namespace devhost
