// nightdrv.h - the OpenGL driver shim: the exports that have bodies of their
// own. The other 359 OpenGL and WGL exports are generated jump stubs (see
// exports.list) and keep their standard signatures.
//
// Call order:
//   1. The loader calls DllInitialize with process attach (1). The shim loads
//      "opengl32.dll" from the system directory by full path and looks up all
//      361 forwarded names in ascending byte order, stopping at the first
//      missing one. A FALSE result makes the loader refuse the shim.
//   2. The engine calls the OpenGL and WGL exports. Each forwarded export
//      jumps straight into the system entry of the same name.
//   3. The loader calls DllInitialize with process detach (0): the system
//      library is freed.
//
// Pitfalls:
//   - No OpenGL or WGL export may be called before a successful attach: the
//     jump stubs go through an empty table and there is no check on purpose
//     (forwarding costs one indirect jump and nothing more).
//   - The first glGetString(GL_EXTENSIONS) fills a cache without a lock; it
//     must not come from two threads at once.
//   - wglChoosePixelFormat writes into the caller's descriptor, so the caller
//     must pass writable memory (the standard signature says const).
#pragma once

#include "gl/gl_types.h"
#include "gl/wgl_types.h"

extern "C" {

// The entry point. `module` is the shim's own module handle, `reason` 1 for
// process attach, 0 for process detach; other reasons do nothing. Returns
// FALSE only when an attach could not load the system library completely.
[[gnu::visibility("default")]] BOOL NW_APIENTRY DllInitialize(void *module, DWORD reason, void *reserved);

// As the system's glGetString, except that GL_EXTENSIONS answers a copy of
// the system's string, made once, with the first occurrence of
// "GL_EXT_paletted_texture" and of "GL_EXT_shared_texture_palette" each
// overwritten by hyphens (length and positions kept).
[[gnu::visibility("default")]] const GLubyte *NW_APIENTRY glGetString(GLenum name);

// Forces 32-bit colour (8 bits per channel), a 24-bit depth buffer and no
// accumulation buffer in `descriptor`, then asks the system. A null
// descriptor is passed on untouched.
[[gnu::visibility("default")]] int NW_APIENTRY wglChoosePixelFormat(HDC dc, PIXELFORMATDESCRIPTOR *descriptor);

} // extern "C"
