// gl_window.h - a small shown window with an OpenGL context, for the
// programs that talk to a real driver through whatever opengl32.dll the
// loader gave them.
//
// Call order: open() with the pixel format request, then the GL calls, then
// let the object go (context, DC and window are released in that order).
// open() chooses the format with the system's ChoosePixelFormat and keeps
// which one came back; the request shows afterwards what the chooser wrote
// into it.
#pragma once

#include <windows.h>

#include <string>

// opengl32 exports this (gdi32's ChoosePixelFormat calls it), but the SDK
// headers leave it undeclared.
extern "C" __declspec(dllimport) int WINAPI wglChoosePixelFormat(HDC dc, PIXELFORMATDESCRIPTOR *request);

class GlWindow {
public:
    static constexpr int width = 64;
    static constexpr int height = 48;

    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow &) = delete;
    GlWindow &operator=(const GlWindow &) = delete;

    // Creates the window, chooses a format for `request` (the descriptor is
    // passed as is, so it shows what the chooser wrote into it), sets it and
    // makes a context current. False with error() set when a step fails.
    bool open(PIXELFORMATDESCRIPTOR &request);

    HDC dc() const { return dc_; }
    int chosen_format() const { return format_; }
    const std::string &error() const { return error_; }

private:
    bool fail(const char *step);

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
    int format_ = 0;
    std::string error_;
};

// The request the programs make: 16-bit colour, a 16-bit depth buffer and an
// accumulation buffer, with alpha and stencil sizes that the shim must leave
// alone, so every field it forces differs from what it forces it to.
PIXELFORMATDESCRIPTOR low_colour_request();

// Full path of the system folder's opengl32.dll.
std::string system_opengl_path();

// The module that holds `address`; null when none does.
HMODULE module_of(const void *address);

// Full path of the module that holds `address`; "" when none does.
std::string module_path_of(const void *address);
