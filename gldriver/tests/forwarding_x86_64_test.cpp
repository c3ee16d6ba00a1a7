// forwarding_x86_64_test.cpp - the System V x86-64 convention through the
// jump stubs: each forwarded export hands the system entry the caller's
// integer and vector registers and stack words bit for bit, and is one
// jump through its slot.
#include "argument_patterns.h"
#include "export_list.h"
#include "shim_fixture.h"

#include "gl/gl_types.h"
#include "gl/wgl_types.h"

#include <cstring>

namespace {

// Calls the shim's exports through typed function pointers and compares the registers and stack
// words that the recording library stored with the bits the caller passed. Each call overwrites
// the library's single record, so a test checks one call before it makes the next. The last test
// makes no calls: it decodes the machine code of each forwarded export and compares the slot it
// jumps through with the system library's address.
class ForwardingSysV64 : public ShimTest {};

TEST_F(ForwardingSysV64, DoubleArgumentsArriveBitForBit) {
    using ClearDepth = void (*)(GLclampd);
    using Rotated = void (*)(GLdouble, GLdouble, GLdouble, GLdouble);
    using Frustum = void (*)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
    const auto clear_depth = shim_->get<ClearDepth>("glClearDepth");
    const auto rotated = shim_->get<Rotated>("glRotated");
    const auto frustum = shim_->get<Frustum>("glFrustum");
    // Each round starts one pattern further on, so the values move through the argument positions.
    // At shift 2, the first argument of glFrustum carries pattern 2 and the sixth carries pattern
    // 7.
    for (std::size_t shift = 0; shift < std::size(double_patterns); ++shift) {
        const auto d = [shift](std::size_t i) { return double_from(double_pattern(shift + i)); };
        SCOPED_TRACE(shift);
        clear_depth(d(0));
        EXPECT_EQ(fake_.last_entry(), "glClearDepth");
        // Compared as integers, because a comparison of doubles would take 0.0 and -0.0 as equal
        // and a NaN as different from itself.
        EXPECT_EQ(fake_.last().vector_registers[0], double_pattern(shift));
        rotated(d(0), d(1), d(2), d(3));
        EXPECT_EQ(fake_.last_entry(), "glRotated");
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(fake_.last().vector_registers[i], double_pattern(shift + i)) << i;
        // Six doubles still fit in xmm0 to xmm5, so none of them reaches the stack.
        frustum(d(0), d(1), d(2), d(3), d(4), d(5));
        EXPECT_EQ(fake_.last_entry(), "glFrustum");
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(fake_.last().vector_registers[i], double_pattern(shift + i)) << i;
    }
}

TEST_F(ForwardingSysV64, FloatArgumentsArriveBitForBit) {
    using Vertex3f = void (*)(GLfloat, GLfloat, GLfloat);
    const auto vertex = shim_->get<Vertex3f>("glVertex3f");
    for (std::size_t shift = 0; shift < std::size(float_patterns); ++shift) {
        SCOPED_TRACE(shift);
        vertex(float_from(float_pattern(shift)), float_from(float_pattern(shift + 1)),
               float_from(float_pattern(shift + 2)));
        EXPECT_EQ(fake_.last_entry(), "glVertex3f");
        // A float fills only the low 32 bits of its vector register, while the record keeps 64, so
        // the comparison is narrowed to the float.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(low_bits<GLfloat>(fake_.last().vector_registers[i]), float_pattern(shift + i)) << i;
    }
}

TEST_F(ForwardingSysV64, ByteAndShortArgumentsArriveBitForBit) {
    using Color3b = void (*)(GLbyte, GLbyte, GLbyte);
    using EdgeFlag = void (*)(GLboolean);
    using Rects = void (*)(GLshort, GLshort, GLshort, GLshort);
    const auto color = shim_->get<Color3b>("glColor3b");
    const auto edge_flag = shim_->get<EdgeFlag>("glEdgeFlag");
    const auto rects = shim_->get<Rects>("glRects");
    struct Bytes { GLbyte a, b, c; };
    for (const Bytes bytes : {Bytes{-128, 127, -1}, Bytes{0, 1, 0x55}, Bytes{-2, 0, 64}}) {
        color(bytes.a, bytes.b, bytes.c);
        EXPECT_EQ(fake_.last_entry(), "glColor3b");
        const FakeGlCall &call = fake_.last();
        // Only the low byte belongs to the argument. The cast gives the expected value as an
        // unsigned byte: -128 becomes 0x80 and -1 becomes 0xFF.
        EXPECT_EQ(low_bits<GLbyte>(call.integer_registers[0]), std::uint8_t(bytes.a));
        EXPECT_EQ(low_bits<GLbyte>(call.integer_registers[1]), std::uint8_t(bytes.b));
        EXPECT_EQ(low_bits<GLbyte>(call.integer_registers[2]), std::uint8_t(bytes.c));
    }
    // GLboolean is a byte; the system sees whatever byte the caller passed.
    for (const GLboolean flag : {GLboolean{0}, GLboolean{1}, GLboolean{0xA5}, GLboolean{0xFF}}) {
        edge_flag(flag);
        EXPECT_EQ(fake_.last_entry(), "glEdgeFlag");
        EXPECT_EQ(low_bits<GLboolean>(fake_.last().integer_registers[0]), flag);
    }
    rects(-32768, 32767, -1, 0x1234);
    EXPECT_EQ(fake_.last_entry(), "glRects");
    const GLshort expected[] = {-32768, 32767, -1, 0x1234};
    // The same narrowing at 16 bits: -32768 is expected as 0x8000 and -1 as 0xFFFF.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(low_bits<GLshort>(fake_.last().integer_registers[i]), std::uint16_t(expected[i])) << i;
}

TEST_F(ForwardingSysV64, PointersInRegistersAndOnTheStackArriveUnchanged) {
    using Vertex3fv = void (*)(const GLfloat *);
    using TexImage2D = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void *);
    const GLfloat vertex[3] = {1, 2, 3};
    shim_->get<Vertex3fv>("glVertex3fv")(vertex);
    EXPECT_EQ(fake_.last_entry(), "glVertex3fv");
    // A pointer uses the whole register, so all 64 bits are compared.
    EXPECT_EQ(fake_.last().integer_registers[0], reinterpret_cast<std::uintptr_t>(vertex));

    // Nine arguments: the last three travel on the stack, which the jump
    // must leave exactly where the caller put them.
    const unsigned char pixels[4] = {};
    shim_->get<TexImage2D>("glTexImage2D")(0x0DE1, 3, 0x1908, 256, 128, 1, 0x80E1, 0x1401, pixels);
    EXPECT_EQ(fake_.last_entry(), "glTexImage2D");
    // The first six values, up to 1, travel in rdi to r9; 0x80E1 and 0x1401 are the first two
    // stack words. The pointer is left out because the loop compares only 32 bits.
    const std::uint64_t expected[] = {0x0DE1, 3, 0x1908, 256, 128, 1, 0x80E1, 0x1401};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(low_bits<GLint>(integer_argument(fake_.last(), i)), expected[i]) << i;
    // Index 8 is the ninth argument, the third stack word, and is compared at full width.
    EXPECT_EQ(integer_argument(fake_.last(), 8), reinterpret_cast<std::uintptr_t>(pixels));
}

// The convention numbers integer and floating-point arguments separately, so a value's register
// depends on how many of its own kind come before it, not on its place in the signature.
TEST_F(ForwardingSysV64, MixedIntegerAndFloatArgumentsKeepTheirPlaces) {
    using UseFontOutlines = BOOL (*)(HDC, DWORD, DWORD, DWORD, GLfloat, GLfloat, int, void *);
    using Map2d = void (*)(GLenum, GLdouble, GLdouble, GLint, GLint, GLdouble, GLdouble, GLint, GLint,
                           const GLdouble *);
    // The handle has bits set above the low 32, so one cut to 32 bits would arrive as 0xDC0000DC
    // and fail the comparison.
    const auto dc = reinterpret_cast<HDC>(std::uintptr_t{0xDC0000DC0000DC});
    int metrics = 0;
    shim_->get<UseFontOutlines>("wglUseFontOutlinesA")(dc, 32, 96, 1000, float_from(float_pattern(0)),
                                                        float_from(float_pattern(1)), 1, &metrics);
    EXPECT_EQ(fake_.last_entry(), "wglUseFontOutlinesA");
    const FakeGlCall &outlines = fake_.last();
    EXPECT_EQ(outlines.integer_registers[0], reinterpret_cast<std::uintptr_t>(dc));
    EXPECT_EQ(low_bits<DWORD>(outlines.integer_registers[1]), 32u);
    EXPECT_EQ(low_bits<DWORD>(outlines.integer_registers[3]), 1000u);
    EXPECT_EQ(low_bits<GLfloat>(outlines.vector_registers[0]), float_pattern(0));
    EXPECT_EQ(low_bits<GLfloat>(outlines.vector_registers[1]), float_pattern(1));
    // `&metrics` is the eighth argument but the sixth integer one, since the two floats took xmm0
    // and xmm1; it therefore arrives in r9.
    EXPECT_EQ(outlines.integer_registers[5], reinterpret_cast<std::uintptr_t>(&metrics));

    const GLdouble points[4] = {};
    shim_->get<Map2d>("glMap2d")(0x0DB7, double_from(double_pattern(0)), double_from(double_pattern(1)), 3, 2,
                                 double_from(double_pattern(2)), double_from(double_pattern(3)), 6, 2, points);
    EXPECT_EQ(fake_.last_entry(), "glMap2d");
    const FakeGlCall &map = fake_.last();
    // The four doubles are arguments 2, 3, 6 and 7 of the call, yet they fill xmm0 to xmm3 without
    // gaps.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(map.vector_registers[i], double_pattern(i)) << i;
    // The integer arguments in call order with the doubles left out; they take rdi, rsi, rdx, rcx
    // and r8, which leaves r9 for `points`.
    const std::uint64_t integers[] = {0x0DB7, 3, 2, 6, 2};
    for (std::size_t i = 0; i < std::size(integers); ++i)
        EXPECT_EQ(low_bits<GLint>(map.integer_registers[i]), integers[i]) << i;
    EXPECT_EQ(map.integer_registers[5], reinterpret_cast<std::uintptr_t>(points));
}

// Each forwarded export is one indirect jump (jmp *disp32(%rip)) through a
// slot that holds the system library's address for the same name: nothing
// else runs between the engine and the system entry.
TEST_F(ForwardingSysV64, EveryForwardedExportIsOneJumpThroughItsSystemEntry) {
    constexpr unsigned char jump_opcode[] = {0xFF, 0x25};
    constexpr std::size_t jump_length = 6;
    // Only the "forward" role is decoded here.
    for (const std::string &name : export_names({"forward"})) {
        const auto *code = static_cast<const unsigned char *>(shim_->address(name.c_str()));
        ASSERT_NE(code, nullptr) << name;
        // Must hold before the next steps: without this opcode the following four bytes are no
        // displacement, and the slot address made from them would be meaningless.
        ASSERT_EQ(std::memcmp(code, jump_opcode, sizeof jump_opcode), 0) << name;
        std::int32_t displacement;
        // The displacement is signed, since the slot may lie on either side of the code, and is
        // copied because it sits at an unaligned offset, two bytes into the instruction.
        std::memcpy(&displacement, code + sizeof jump_opcode, sizeof displacement);
        // The processor counts the displacement from the end of the instruction. For code at
        // 0x1000 with displacement 0x2FFA, the slot is at 0x1000 + 6 + 0x2FFA = 0x4000.
        void *const *slot = reinterpret_cast<void *const *>(code + jump_length + displacement);
        EXPECT_EQ(*slot, fake_.entry(name.c_str())) << name;
    }
}

} // namespace
