// frame_window_win32.cpp - the frame window over user32 and gdi32: a plain
// top-level window that stretches the last frame over its client area and
// hands on the system's own keyboard and mouse messages, whose keys already
// are virtual keys.
#include "framewindow/frame_window.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

namespace framewindow {

namespace {

constexpr wchar_t class_name[] = L"NightwellFrameWindow";
constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;
// The largest frame side taken: beyond it the pixel count overflows what a
// bitmap header or one allocation can be trusted with.
constexpr int max_frame_side = 16384;
// The system's wait timeouts run on its timer tick (some 15.6 ms unless a
// program asks for finer): a frame's wait of a few milliseconds would
// otherwise overshoot by most of a tick.
constexpr UINT timer_period_ms = 1;
// Bits of a key message's lParam.
constexpr LPARAM key_was_down = LPARAM(1) << 30;
constexpr LPARAM alt_held = LPARAM(1) << 29;

std::wstring wide(const std::string &text) {
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

// The window's outer rectangle whose client area is centred in the primary
// screen's work area, as a game's window opens: the system's cursor, which
// starts at the screen's centre, is then over the frame's centre. A window
// larger than the work area keeps its title bar on the screen.
RECT centred(int width, int height) {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT outer{0, 0, width, height};
    OffsetRect(&outer, work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2);
    AdjustWindowRectEx(&outer, window_style, FALSE, 0);
    OffsetRect(&outer, std::max(0L, work.left - outer.left), std::max(0L, work.top - outer.top));
    return outer;
}

std::string system_error(const char *what) {
    return std::string(what) + " (system error " + std::to_string(GetLastError()) + ")";
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

bool register_class(std::string &why) {
    static bool registered = false; // the class lives as long as the process
    if (registered)
        return true;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // No CS_DBLCLKS: a quick second click comes as a click, as a game's.
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)); // outside the client area
    window_class.lpszClassName = class_name;
    if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        why = system_error("the system refused the window's class");
        return false;
    }
    registered = true;
    return true;
}

class Win32FrameWindow : public FrameWindow {
public:
    explicit Win32FrameWindow(WindowEvents &events) : events_(events) {
        header_.bmiHeader.biSize = sizeof header_.bmiHeader;
        header_.bmiHeader.biPlanes = 1;
        header_.bmiHeader.biBitCount = 32;
        header_.bmiHeader.biCompression = BI_RGB;
        timeBeginPeriod(timer_period_ms);
    }
    ~Win32FrameWindow() override {
        if (hwnd_) {
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0); // no message reaches a half-destroyed object
            DestroyWindow(hwnd_);
        }
        timeEndPeriod(timer_period_ms);
    }

    bool create(const std::string &title, int width, int height, std::string &why) {
        if (!register_class(why))
            return false;
        const RECT outer = centred(width, height);
        hwnd_ = CreateWindowExW(0, class_name, wide(title).c_str(), window_style, outer.left, outer.top,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), this);
        if (!hwnd_) {
            why = system_error("the system gave no window");
            return false;
        }
        ShowWindow(hwnd_, SW_SHOW);
        UpdateWindow(hwnd_);
        SetForegroundWindow(hwnd_);
        SetFocus(hwnd_);
        return true;
    }

    void show(const FrameView &frame) override {
        if (!frame.rgba || frame.width <= 0 || frame.height <= 0 || frame.width > max_frame_side ||
            frame.height > max_frame_side)
            return;
        const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
        pixels_.resize(count * 4);
        // The system's 32-bit bitmaps are B, G, R and a byte it ignores.
        const uint8_t *from = frame.rgba;
        uint8_t *to = pixels_.data();
        for (size_t i = 0; i < count; ++i, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 0;
        }
        header_.bmiHeader.biWidth = frame.width;
        header_.bmiHeader.biHeight = -frame.height; // rows top to bottom
        frame_width_ = frame.width;
        frame_height_ = frame.height;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }

    void set_client_size(int width, int height) override {
        RECT outer{0, 0, width, height};
        AdjustWindowRectEx(&outer, window_style, FALSE, 0);
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void serve(std::chrono::nanoseconds time) override {
        const auto due = std::chrono::steady_clock::now() + time;
        for (;;) {
            pump();
            const auto left = due - std::chrono::steady_clock::now();
            if (left <= std::chrono::nanoseconds::zero())
                return;
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            // MWMO_INPUTAVAILABLE: input already seen but not yet taken also wakes it.
            MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }

    uint64_t native_id() const override { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hwnd_)); }

    // From the window's first message on (inside CreateWindowExW).
    void attach(HWND hwnd) { hwnd_ = hwnd; }
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

private:
    // Every waiting message of the thread, then the size the last of them
    // left. Sizes are reported here rather than from WM_SIZE itself: a size
    // set by the caller (set_client_size, often from inside resized()) then
    // comes back from serve() as the header promises, and a drag of the
    // border, which the system runs in a loop of its own, is reported once,
    // when it ends, instead of at every step.
    void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message); // the WM_CHAR after its WM_KEYDOWN
            DispatchMessageW(&message);
            report_size();
        }
        report_size();
    }
    void report_size() {
        while (size_.cx > 0 && size_.cy > 0 && (size_.cx != reported_.cx || size_.cy != reported_.cy)) {
            reported_ = size_;
            events_.resized(reported_.cx, reported_.cy);
        }
    }
    void paint(HDC dc) {
        RECT client;
        GetClientRect(hwnd_, &client);
        if (pixels_.empty()) {
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            return;
        }
        SetStretchBltMode(dc, COLORONCOLOR); // nearest pixel: frames stay sharp when scaled
        StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, frame_width_, frame_height_, pixels_.data(),
                      &header_, DIB_RGB_COLORS, SRCCOPY);
    }
    void mouse(LPARAM lparam, MouseButton button, bool down, WPARAM buttons_held) {
        events_.mouse_move(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        events_.mouse_button(button, down);
        // Held, the mouse stays the window's outside it, so the release comes.
        if (down)
            SetCapture(hwnd_);
        else if (!(buttons_held & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
            ReleaseCapture();
    }
    void character(wchar_t unit) {
        if (IS_HIGH_SURROGATE(unit)) {
            high_surrogate_ = unit;
            return;
        }
        if (IS_LOW_SURROGATE(unit)) {
            if (high_surrogate_)
                events_.character(0x10000u + ((uint32_t(high_surrogate_) - 0xD800u) << 10) + (uint32_t(unit) - 0xDC00u));
            high_surrogate_ = 0; // a lone half names no character
            return;
        }
        high_surrogate_ = 0;
        events_.character(unit);
    }

    WindowEvents &events_;
    HWND hwnd_ = nullptr;
    BITMAPINFO header_{};
    std::vector<uint8_t> pixels_;
    int frame_width_ = 0;
    int frame_height_ = 0;
    SIZE size_{0, 0};
    SIZE reported_{0, 0};
    wchar_t high_surrogate_ = 0;
};

LRESULT Win32FrameWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        paint(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: // a picture of the client area asked for by another program
        paint(reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND: return 1; // the frame covers it all
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED) // a minimised window has no client area to snap
            size_ = {LOWORD(lparam), HIWORD(lparam)};
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lparam) != HTCLIENT)
            break;
        SetCursor(nullptr); // the frame draws the game's own cursor
        return TRUE;
    case WM_MOUSEMOVE: events_.mouse_move(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_LBUTTONDOWN: mouse(lparam, MouseButton::left, true, wparam); return 0;
    case WM_LBUTTONUP: mouse(lparam, MouseButton::left, false, wparam); return 0;
    case WM_RBUTTONDOWN: mouse(lparam, MouseButton::right, true, wparam); return 0;
    case WM_RBUTTONUP: mouse(lparam, MouseButton::right, false, wparam); return 0;
    case WM_MBUTTONDOWN: mouse(lparam, MouseButton::middle, true, wparam); return 0;
    case WM_MBUTTONUP: mouse(lparam, MouseButton::middle, false, wparam); return 0;
    // Alt and F10 come as system keys. They are the game's: the system would
    // take them for its window menu and hold the thread in the menu's loop.
    case WM_SYSKEYDOWN:
        if (wparam == VK_F4 && (lparam & alt_held))
            break; // the system turns Alt+F4 into its close command, and that into WM_CLOSE
        [[fallthrough]];
    case WM_KEYDOWN: events_.key(static_cast<int>(wparam), true, (lparam & key_was_down) != 0); return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP: events_.key(static_cast<int>(wparam), false, false); return 0;
    case WM_CHAR: character(static_cast<wchar_t>(wparam)); return 0;
    case WM_SYSCHAR: return 0; // Alt+letter: a key, not text, and no menu
    case WM_CLOSE:
        events_.close_requested(); // the run ends, then the window goes with it
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto *window = static_cast<Win32FrameWindow *>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams);
        window->attach(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto *window = reinterpret_cast<Win32FrameWindow *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    return window->handle(message, wparam, lparam);
}

} // namespace

std::unique_ptr<FrameWindow> open_frame_window(const std::string &title, int width, int height,
                                               WindowEvents &events, std::string &why) {
    if (width <= 0 || height <= 0 || width > max_frame_side || height > max_frame_side) {
        why = "the window size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return nullptr;
    }
    auto window = std::make_unique<Win32FrameWindow>(events);
    if (!window->create(title, width, height, why))
        return nullptr;
    return window;
}

} // namespace framewindow
