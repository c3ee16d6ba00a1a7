// gl_window.cpp - window, device context and current context for the
// real-driver programs.
#include "gl_window.h"

namespace {
// Opens a small OpenGL window on the real driver and tells which module an address belongs to.
// open() is a chain in which each step needs what the one before it made: class, window, DC, pixel
// format, context, current context. The first step that fails ends the chain and leaves its text
// in error_, and the destructor then releases whatever had been made. The path and module helpers
// do not depend on a window and report failure as "" or null.
constexpr char class_name[] = "nightwell_real_gl";

// The class is registered once per process and shared by later windows. A failed attempt leaves
// `done` false, so the next open() tries again.
bool register_class() {
    static bool done = false;
    if (done)
        return true;
    WNDCLASSA window_class{};
    // Gives the window a DC of its own for its whole life, so the pixel format and the context
    // stay with the same DC.
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = class_name;
    done = RegisterClassA(&window_class) != 0;
    return done;
}
} // namespace

// Handles are null until their step in open() succeeds, so a half-opened window is released only
// as far as it got. The context stops being current before it is deleted, and the DC goes before
// the window it belongs to.
GlWindow::~GlWindow() {
    if (context_) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context_);
    }
    if (dc_)
        ReleaseDC(window_, dc_);
    if (window_)
        DestroyWindow(window_);
}

// Call it straight after the failing step, since another system call may replace the thread's last
// error. Returns false so that open() can return the result directly.
bool GlWindow::fail(const char *step) {
    error_ = std::string(step) + " failed (error " + std::to_string(GetLastError()) + ")";
    return false;
}

bool GlWindow::open(PIXELFORMATDESCRIPTOR &request) {
    if (!register_class())
        return fail("RegisterClassA");
    // The client area must be exactly width x height: the read-back covers it.
    RECT frame{0, 0, width, height};
    const DWORD style = WS_POPUP | WS_VISIBLE;
    // A popup has no border or caption, so the rectangle stays 64 x 48; the call keeps the client
    // size right should the style gain a frame.
    AdjustWindowRect(&frame, style, FALSE);
    window_ = CreateWindowA(class_name, "real gl", style, 0, 0, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_)
        return fail("CreateWindowA");
    dc_ = GetDC(window_);
    if (!dc_)
        return fail("GetDC");
    // The system's own chooser, as an engine asks: it reaches opengl32's
    // wglChoosePixelFormat through the opengl32.dll the process has loaded.
    format_ = ChoosePixelFormat(dc_, &request);
    if (format_ == 0)
        return fail("ChoosePixelFormat");
    // SetPixelFormat goes by the index, so it gets the description of the chosen format, and
    // `request` stays as the chooser left it. A window's format can be set only once, and it must
    // be set before wglCreateContext.
    PIXELFORMATDESCRIPTOR described{};
    DescribePixelFormat(dc_, format_, sizeof described, &described);
    if (!SetPixelFormat(dc_, format_, &described))
        return fail("SetPixelFormat");
    context_ = wglCreateContext(dc_);
    if (!context_)
        return fail("wglCreateContext");
    if (!wglMakeCurrent(dc_, context_))
        return fail("wglMakeCurrent");
    return true;
}

PIXELFORMATDESCRIPTOR low_colour_request() {
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 16;
    request.cRedBits = 5;
    request.cGreenBits = 6;
    request.cBlueBits = 5;
    request.cAlphaBits = 0;
    request.cAccumBits = 32;
    request.cAccumRedBits = 8;
    request.cAccumGreenBits = 8;
    request.cAccumBlueBits = 8;
    request.cAccumAlphaBits = 8;
    request.cDepthBits = 16;
    request.cStencilBits = 8;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

std::string system_opengl_path() {
    char dir[MAX_PATH];
    const UINT length = GetSystemDirectoryA(dir, sizeof dir);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, so both 0 and a length of MAX_PATH or more mean that `dir` holds no usable path.
    if (length == 0 || length >= sizeof dir)
        return "";
    return std::string(dir, length) + "\\opengl32.dll";
}

HMODULE module_of(const void *address) {
    HMODULE module = nullptr;
    // The flags make the call read its string argument as an address and take no reference, so
    // callers must not free the handle they get.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        return nullptr;
    return module;
}

std::string module_path_of(const void *address) {
    HMODULE module = module_of(address);
    char path[MAX_PATH];
    const DWORD length = module ? GetModuleFileNameA(module, path, sizeof path) : 0;
    // A path that does not fit is cut and reported with the full buffer size, so a length of
    // exactly MAX_PATH counts as failure.
    return length > 0 && length < sizeof path ? std::string(path, length) : "";
}
