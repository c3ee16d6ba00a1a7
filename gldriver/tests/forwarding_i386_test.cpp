// forwarding_i386_test.cpp - the 32-bit x86 convention through the jump
// stubs. Every argument travels on the stack in 4-byte words: a byte or a
// short widened to a word, a double in two (low word first). A stub that
// pushed or popped anything would shift every word the system entry reads,
// so each test checks each word in its place; and each forwarded export is
// one jump through its slot, which it finds from its own address.
#include "argument_patterns.h"
#include "export_list.h"
#include "shim_fixture.h"

#include "gl/gl_types.h"
#include "gl/wgl_types.h"

#include <cstring>

namespace {

// The double recorded in stack words `first` and `first + 1`, as bits.
std::uint64_t double_bits_at(const FakeGlCall &call, std::size_t first) {
    return call.stack_words[first] | std::uint64_t{call.stack_words[first + 1]} << 32;
}

class ForwardingI386 : public ShimTest {};

TEST_F(ForwardingI386, ByteAndShortArgumentsArriveOneWordEach) {
    using Color4ub = void (*)(GLubyte, GLubyte, GLubyte, GLubyte);
    using Color3b = void (*)(GLbyte, GLbyte, GLbyte);
    using EdgeFlag = void (*)(GLboolean);
    using Rects = void (*)(GLshort, GLshort, GLshort, GLshort);
    const auto color4ub = shim_->get<Color4ub>("glColor4ub");
    struct Bytes { GLubyte a, b, c, d; };
    for (const Bytes bytes : {Bytes{0, 255, 0x80, 0x7F}, Bytes{1, 2, 3, 4}, Bytes{0xA5, 0, 0xFF, 0x5A}}) {
        color4ub(bytes.a, bytes.b, bytes.c, bytes.d);
        EXPECT_EQ(fake_.last_entry(), "glColor4ub");
        const GLubyte expected[] = {bytes.a, bytes.b, bytes.c, bytes.d};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(low_bits<GLubyte>(fake_.last().stack_words[i]), expected[i]) << i;
    }
    shim_->get<Color3b>("glColor3b")(-128, 127, -1);
    EXPECT_EQ(fake_.last_entry(), "glColor3b");
    const std::uint32_t signed_bytes[] = {0x80, 0x7F, 0xFF};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(low_bits<GLbyte>(fake_.last().stack_words[i]), signed_bytes[i]) << i;
    // GLboolean is a byte; the system sees whatever byte the caller passed.
    for (const GLboolean flag : {GLboolean{0}, GLboolean{1}, GLboolean{0xA5}, GLboolean{0xFF}}) {
        shim_->get<EdgeFlag>("glEdgeFlag")(flag);
        EXPECT_EQ(fake_.last_entry(), "glEdgeFlag");
        EXPECT_EQ(low_bits<GLboolean>(fake_.last().stack_words[0]), flag);
    }
    shim_->get<Rects>("glRects")(-32768, 32767, -1, 0x1234);
    EXPECT_EQ(fake_.last_entry(), "glRects");
    const std::uint32_t shorts[] = {0x8000, 0x7FFF, 0xFFFF, 0x1234};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(low_bits<GLshort>(fake_.last().stack_words[i]), shorts[i]) << i;
}

TEST_F(ForwardingI386, DoubleArgumentsArriveBitForBitInWordPairs) {
    using ClearDepth = void (*)(GLclampd);
    using Color3d = void (*)(GLdouble, GLdouble, GLdouble);
    using Frustum = void (*)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
    const auto clear_depth = shim_->get<ClearDepth>("glClearDepth");
    const auto color = shim_->get<Color3d>("glColor3d");
    const auto frustum = shim_->get<Frustum>("glFrustum");
    for (std::size_t shift = 0; shift < std::size(double_patterns); ++shift) {
        const auto d = [shift](std::size_t i) { return double_from(double_pattern(shift + i)); };
        SCOPED_TRACE(shift);
        clear_depth(d(0));
        EXPECT_EQ(fake_.last_entry(), "glClearDepth");
        EXPECT_EQ(double_bits_at(fake_.last(), 0), double_pattern(shift));
        color(d(0), d(1), d(2));
        EXPECT_EQ(fake_.last_entry(), "glColor3d");
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(double_bits_at(fake_.last(), 2 * i), double_pattern(shift + i)) << i;
        frustum(d(0), d(1), d(2), d(3), d(4), d(5));
        EXPECT_EQ(fake_.last_entry(), "glFrustum");
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(double_bits_at(fake_.last(), 2 * i), double_pattern(shift + i)) << i;
    }
}

TEST_F(ForwardingI386, FloatArgumentsArriveBitForBit) {
    using Vertex3f = void (*)(GLfloat, GLfloat, GLfloat);
    const auto vertex = shim_->get<Vertex3f>("glVertex3f");
    for (std::size_t shift = 0; shift < std::size(float_patterns); ++shift) {
        SCOPED_TRACE(shift);
        vertex(float_from(float_pattern(shift)), float_from(float_pattern(shift + 1)),
               float_from(float_pattern(shift + 2)));
        EXPECT_EQ(fake_.last_entry(), "glVertex3f");
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(fake_.last().stack_words[i], float_pattern(shift + i)) << i;
    }
}

// Words of every width in one call, with the doubles between single words:
// a misplaced word shows as a wrong value in every later place.
TEST_F(ForwardingI386, MixedWidthsKeepTheirWords) {
    using TexImage2D = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void *);
    using UseFontOutlines = BOOL (*)(HDC, DWORD, DWORD, DWORD, GLfloat, GLfloat, int, void *);
    using Map2d = void (*)(GLenum, GLdouble, GLdouble, GLint, GLint, GLdouble, GLdouble, GLint, GLint,
                           const GLdouble *);
    const unsigned char pixels[4] = {};
    shim_->get<TexImage2D>("glTexImage2D")(0x0DE1, 3, 0x1908, 256, 128, 1, 0x80E1, 0x1401, pixels);
    EXPECT_EQ(fake_.last_entry(), "glTexImage2D");
    const std::uint32_t image[] = {0x0DE1, 3, 0x1908, 256, 128, 1, 0x80E1, 0x1401,
                                   reinterpret_cast<std::uintptr_t>(pixels)};
    for (std::size_t i = 0; i < std::size(image); ++i)
        EXPECT_EQ(fake_.last().stack_words[i], image[i]) << i;

    const auto dc = reinterpret_cast<HDC>(std::uintptr_t{0xDC0000DC});
    int metrics = 0;
    shim_->get<UseFontOutlines>("wglUseFontOutlinesA")(dc, 32, 96, 1000, float_from(float_pattern(0)),
                                                        float_from(float_pattern(1)), 1, &metrics);
    EXPECT_EQ(fake_.last_entry(), "wglUseFontOutlinesA");
    const std::uint32_t outlines[] = {0xDC0000DC, 32, 96, 1000, float_pattern(0), float_pattern(1), 1,
                                      reinterpret_cast<std::uintptr_t>(&metrics)};
    for (std::size_t i = 0; i < std::size(outlines); ++i)
        EXPECT_EQ(fake_.last().stack_words[i], outlines[i]) << i;

    const GLdouble points[4] = {};
    shim_->get<Map2d>("glMap2d")(0x0DB7, double_from(double_pattern(0)), double_from(double_pattern(1)), 3, 2,
                                 double_from(double_pattern(2)), double_from(double_pattern(3)), 6, 2, points);
    EXPECT_EQ(fake_.last_entry(), "glMap2d");
    const FakeGlCall &map = fake_.last();
    EXPECT_EQ(map.stack_words[0], 0x0DB7u);
    EXPECT_EQ(double_bits_at(map, 1), double_pattern(0));
    EXPECT_EQ(double_bits_at(map, 3), double_pattern(1));
    EXPECT_EQ(map.stack_words[5], 3u);
    EXPECT_EQ(map.stack_words[6], 2u);
    EXPECT_EQ(double_bits_at(map, 7), double_pattern(2));
    EXPECT_EQ(double_bits_at(map, 9), double_pattern(3));
    EXPECT_EQ(map.stack_words[11], 6u);
    EXPECT_EQ(map.stack_words[12], 2u);
    EXPECT_EQ(map.stack_words[13], reinterpret_cast<std::uintptr_t>(points));
}

// Each forwarded export is the position-independent jump and nothing more:
//   call thunk                  E8 rel32     (the thunk: movl (%esp), %ecx; ret)
//   addl $GOT - here, %ecx      81 C1 imm32  (%ecx: the offset table)
//   jmp *slot@GOTOFF(%ecx)      FF A1 disp32
// and the slot it reaches holds the system library's address for the name.
// Followed here by hand, as the processor follows it.
TEST_F(ForwardingI386, EveryForwardedExportIsOneJumpThroughItsSystemEntry) {
    constexpr unsigned char thunk_code[] = {0x8B, 0x0C, 0x24, 0xC3};
    constexpr unsigned char add_ecx[] = {0x81, 0xC1};
    constexpr unsigned char jump_via_ecx[] = {0xFF, 0xA1};
    constexpr std::size_t call_length = 5;
    constexpr std::size_t add_length = 6;
    const auto word_at = [](const unsigned char *at) {
        std::uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    for (const std::string &name : export_names({"forward"})) {
        const auto *code = static_cast<const unsigned char *>(shim_->address(name.c_str()));
        ASSERT_NE(code, nullptr) << name;
        ASSERT_EQ(code[0], 0xE8) << name;
        const std::uintptr_t here = reinterpret_cast<std::uintptr_t>(code) + call_length;
        const auto *thunk = reinterpret_cast<const unsigned char *>(here + word_at(code + 1));
        ASSERT_EQ(std::memcmp(thunk, thunk_code, sizeof thunk_code), 0) << name;
        const unsigned char *add = code + call_length;
        ASSERT_EQ(std::memcmp(add, add_ecx, sizeof add_ecx), 0) << name;
        const std::uintptr_t got = here + word_at(add + 2);
        const unsigned char *jump = add + add_length;
        ASSERT_EQ(std::memcmp(jump, jump_via_ecx, sizeof jump_via_ecx), 0) << name;
        void *const *slot = reinterpret_cast<void *const *>(got + word_at(jump + 2));
        EXPECT_EQ(*slot, fake_.entry(name.c_str())) << name;
    }
}

} // namespace
