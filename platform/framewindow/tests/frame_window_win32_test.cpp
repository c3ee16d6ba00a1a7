// The Win32 frame window: the messages a user's keys, mouse, resizing and
// closing bring reach the caller as the game window's events, sizes only
// from inside serve(), and a frame is painted over the client area as given.
#include "framewindow/frame_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Every event as a line, in order.
class Recorder : public framewindow::WindowEvents {
public:
    void key(int vk, bool down, bool repeat) override {
        seen.push_back("key " + std::to_string(vk) + (down ? " down" : " up") + (repeat ? " repeat" : ""));
    }
    void character(uint32_t c) override { seen.push_back("char " + std::to_string(c)); }
    void mouse_move(int x, int y) override { seen.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
    void mouse_button(framewindow::MouseButton b, bool down) override {
        const char *name = b == framewindow::MouseButton::left ? "left" : b == framewindow::MouseButton::right ? "right" : "middle";
        seen.push_back(std::string("button ") + name + (down ? " down" : " up"));
    }
    void resized(int w, int h) override {
        seen.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
        if (on_resize)
            on_resize(w, h);
    }
    void close_requested() override { seen.push_back("close"); }
    std::vector<std::string> seen;
    std::function<void(int, int)> on_resize;
};

// lParam of a key message: the repeat count 1, and the flags given.
constexpr LPARAM repeated = LPARAM(1) << 30;
constexpr LPARAM with_alt = LPARAM(1) << 29;
constexpr LPARAM released = (LPARAM(1) << 31) | repeated;

LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

struct Message {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// One window for every case: under Wine without a window manager each
// window's end waits for one that never answers.
class Win32FrameWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The window opens centred, where the pointer starts: the system
        // would then send it a move of its own, late under load, into a
        // case that expects only the messages it sent. The pointer waits in
        // a corner instead.
        SetCursorPos(0, 0);
        std::string why;
        window = framewindow::open_frame_window("frames", 64, 48, events, why).release();
        ASSERT_NE(window, nullptr) << why;
        hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(window->native_id()));
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(IsWindow(hwnd));
        window->serve(0ns);
        events.seen.clear();
        events.on_resize = nullptr;
    }
    std::vector<std::string> deliver(const std::vector<Message> &messages) {
        events.seen.clear();
        for (const Message &m : messages)
            SendMessageW(hwnd, m.message, m.wparam, m.lparam);
        window->serve(0ns);
        return events.seen;
    }
    RECT client() {
        RECT rect;
        GetClientRect(hwnd, &rect);
        return rect;
    }

    static inline Recorder events;
    static inline framewindow::FrameWindow *window = nullptr;
    static inline HWND hwnd = nullptr;
};

struct InputCase {
    const char *what;
    std::vector<Message> messages;
    std::vector<std::string> expected;
};

TEST_F(Win32FrameWindowTest, InputComesAsTheGameWindowsEvents) {
    const InputCase cases[] = {
        {"a keypad digit and its character",
         {{WM_KEYDOWN, VK_NUMPAD5, 1}, {WM_CHAR, '5', 1}, {WM_KEYUP, VK_NUMPAD5, released}},
         {"key 101 down", "char 53", "key 101 up"}},
        {"a held key repeats its press alone",
         {{WM_KEYDOWN, 'A', 1}, {WM_KEYDOWN, 'A', 1 | repeated}, {WM_KEYUP, 'A', released}},
         {"key 65 down", "key 65 down repeat", "key 65 up"}},
        {"the console key and Esc's character",
         {{WM_KEYDOWN, VK_OEM_3, 1}, {WM_KEYDOWN, VK_ESCAPE, 1}, {WM_CHAR, 27, 1}},
         {"key 192 down", "key 27 down", "char 27"}},
        {"Alt and F10 are keys; Alt+letter types nothing",
         {{WM_SYSKEYDOWN, VK_MENU, 1 | with_alt}, {WM_SYSCHAR, 'x', 1 | with_alt}, {WM_SYSKEYUP, VK_MENU, released},
          {WM_SYSKEYDOWN, VK_F10, 1}},
         {"key 18 down", "key 18 up", "key 121 down"}},
        {"a character beyond 16 bits from its two halves; a lone half dropped",
         {{WM_CHAR, 0xD83D, 1}, {WM_CHAR, 0xDE00, 1}, {WM_CHAR, 0xDE00, 1}, {WM_CHAR, 0xD83D, 1}, {WM_CHAR, 'z', 1}},
         {"char 128512", "char 122"}},
        {"mouse moves and buttons in client pixels, a button's place first",
         {{WM_MOUSEMOVE, 0, at(10, 20)},
          {WM_LBUTTONDOWN, MK_LBUTTON, at(11, 21)},
          {WM_LBUTTONUP, 0, at(11, 21)},
          {WM_RBUTTONDOWN, MK_RBUTTON, at(1, 2)},
          {WM_MBUTTONUP, MK_RBUTTON, at(3, 4)}},
         {"move 10 20", "move 11 21", "button left down", "move 11 21", "button left up", "move 1 2",
          "button right down", "move 3 4", "button middle up"}},
        {"a captured mouse left of and above the window", {{WM_MOUSEMOVE, MK_LBUTTON, at(-5, -7)}}, {"move -5 -7"}},
        {"a minimised window reports no size", {{WM_SIZE, SIZE_MINIMIZED, at(0, 0)}}, {}},
    };
    for (const InputCase &c : cases)
        EXPECT_EQ(deliver(c.messages), c.expected) << c.what;
}

// Closing only asks: the window stays until its owner destroys it. Alt+F4
// goes the system's way, its close command (as the title bar's) posted and
// handled within serve().
TEST_F(Win32FrameWindowTest, ClosingIsAskedForByTheTitleBarAndAltF4) {
    EXPECT_EQ(deliver({{WM_CLOSE, 0, 0}, {WM_SYSKEYDOWN, VK_F4, 1 | with_alt}, {WM_SYSCOMMAND, SC_CLOSE, 0}}),
              (std::vector<std::string>{"close", "close", "close"}));
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

// Sizes above the smallest window with a title bar the system allows.
TEST_F(Win32FrameWindowTest, SizesAreReportedFromServeOnlyAndOncePerChange) {
    window->set_client_size(320, 240);
    EXPECT_TRUE(events.seen.empty()) << "a size reported from outside serve()";
    window->serve(0ns);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"size 320x240"}));
    EXPECT_EQ(client().right, 320);
    EXPECT_EQ(client().bottom, 240);
    // A caller that snaps the size from inside resized() hears the answer
    // in the same serve(), after its own call has returned.
    events.seen.clear();
    events.on_resize = [this](int w, int) {
        if (w != 400)
            window->set_client_size(400, 300);
    };
    window->set_client_size(500, 350);
    window->serve(0ns);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"size 500x350", "size 400x300"}));
    window->serve(0ns);
    EXPECT_EQ(events.seen.size(), 2u) << "a size reported twice";
}

// The client area as another program's picture of it would show it.
std::vector<uint32_t> client_picture(HWND hwnd, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<uint32_t> pixels;
    if (bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        const auto *from = static_cast<const uint32_t *>(bits);
        pixels.assign(from, from + static_cast<size_t>(width) * height);
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    for (uint32_t &p : pixels)
        p &= 0xFFFFFFu; // 0xRRGGBB
    return pixels;
}

TEST_F(Win32FrameWindowTest, AFrameFillsTheClientAreaWithSharpPixels) {
    window->set_client_size(256, 192);
    window->serve(0ns);
    // A 2 x 1 frame, red then blue (R, G, B, A).
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    window->show({pixels, 2, 1});
    std::vector<uint32_t> shown = client_picture(hwnd, 256, 192);
    ASSERT_EQ(shown.size(), 256u * 192u);
    EXPECT_EQ(shown[100 * 256 + 10], 0xFF0000u);
    EXPECT_EQ(shown[100 * 256 + 127], 0xFF0000u) << "the last pixel of the left half blended";
    EXPECT_EQ(shown[100 * 256 + 128], 0x0000FFu);
    EXPECT_EQ(shown[191 * 256 + 255], 0x0000FFu);
    // Frames that cannot be shown are refused and the last one stays.
    const uint8_t green[] = {0, 255, 0, 255};
    const framewindow::FrameView refused[] = {{nullptr, 2, 1}, {green, 0, 1}, {green, 1, -1}, {green, 1 << 20, 1 << 20}};
    for (const framewindow::FrameView &frame : refused)
        window->show(frame);
    EXPECT_EQ(client_picture(hwnd, 256, 192)[100 * 256 + 10], 0xFF0000u);
}

TEST(Win32FrameWindowOpen, ASizeOutOfRangeIsRefusedWithTheReason) {
    Recorder events;
    const int sizes[][2] = {{0, 480}, {640, -1}, {1 << 20, 480}};
    for (const auto &size : sizes) {
        std::string why;
        EXPECT_EQ(framewindow::open_frame_window("frames", size[0], size[1], events, why), nullptr);
        EXPECT_NE(why.find("out of range"), std::string::npos) << why;
    }
}

} // namespace
