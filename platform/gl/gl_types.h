// gl_types.h - the OpenGL 1.1 scalar types and the few enumerants the driver
// shim reads.
//
// Only what the shim and its tests need is declared here; the shim never
// calls OpenGL itself, it passes calls through. Sizes follow the published
// OpenGL 1.1 definitions on every target (GLenum is 32 bits, GLboolean 8).
#pragma once

#include <cstdint>

// Every OpenGL 1.1 and WGL entry point uses the system's standard calling
// convention: on 32-bit Windows the callee removes its arguments from the
// stack (stdcall); other targets have a single convention. The attribute
// differs by target, so it cannot be spelled once without the preprocessor.
#if defined(_WIN32) && defined(__i386__)
#define NW_APIENTRY __attribute__((stdcall))
#else
#define NW_APIENTRY
#endif

using GLenum = std::uint32_t;
using GLboolean = std::uint8_t;
using GLbyte = std::int8_t;
using GLubyte = std::uint8_t;
using GLshort = std::int16_t;
using GLushort = std::uint16_t;
using GLint = std::int32_t;
using GLuint = std::uint32_t;
using GLsizei = std::int32_t;
using GLfloat = float;
using GLdouble = double;
using GLclampd = double;
using GLbitfield = std::uint32_t;

static_assert(sizeof(GLfloat) == 4 && sizeof(GLdouble) == 8, "OpenGL needs IEEE single and double");

// glGetString names.
inline constexpr GLenum GL_VENDOR = 0x1F00;
inline constexpr GLenum GL_RENDERER = 0x1F01;
inline constexpr GLenum GL_VERSION = 0x1F02;
inline constexpr GLenum GL_EXTENSIONS = 0x1F03;
