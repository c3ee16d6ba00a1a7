// shim_windows_test.cpp - nightdrv.dll under the Windows loader: the entry
// point's attach and detach, forwarding in the x64 convention, and the
// entries the shim answers itself.
#include "export_list.h"
#include "shim_windows_fixture.h"

#include "gl/gl_types.h"
#include "gl/wgl_types.h"

#include <bit>
#include <cstring>
#include <string>

namespace {

// Distinct words, so a swapped or dropped argument shows.
constexpr std::uint64_t word_patterns[] = {0x1111222233334444, 0x8000000000000001, 0xFFFFFFFF00000000,
                                           0x0123456789ABCDEF};
// Has bits set in both halves, so a result cut to 32 bits on its way back would show.
constexpr std::uint64_t result_pattern = 0xFEEDFACECAFEBEEF;

// ---- attach and detach -----------------------------------------------------

TEST(WindowsShimLoad, AttachLoadsTheSystemLibraryAndDetachFreesIt) {
    // These load tests do not use the fixture, so each one puts the library it needs in place
    // itself.
    ASSERT_TRUE(install_system_library(fake_full));
    {
        // The scope ends the shim's life before the last check, which needs the detach to have
        // happened.
        LoadedShim shim;
        ASSERT_NE(shim.module(), nullptr) << os::module_error();
        EXPECT_TRUE(system_library_loaded());
    }
    EXPECT_FALSE(system_library_loaded());
}

TEST(WindowsShimLoad, ASystemLibraryWithoutGlDebugEntryIsRefusedAndFreed) {
    ASSERT_TRUE(install_system_library(fake_missing));
    // There is no inner scope here: the object is still alive at the last check, so the library
    // must be gone because the load was refused, not because a destructor ran.
    LoadedShim shim;
    EXPECT_EQ(shim.module(), nullptr);
    // The refused attach is followed by a detach, which frees what the
    // attach loaded.
    EXPECT_FALSE(system_library_loaded());
}

TEST(WindowsShimLoad, NoSystemLibraryMeansNoShim) {
    ASSERT_TRUE(install_system_library(fake_full));
    // Removing succeeds only when there is a file to delete, so the copy above makes this step
    // work whatever earlier tests left behind.
    ASSERT_TRUE(remove_system_library());
    LoadedShim shim;
    EXPECT_EQ(shim.module(), nullptr);
}

// ---- forwarding ----------------------------------------------------------

class WindowsForwarding : public WindowsShimTest {};

// One four-word signature serves every export, whatever its real parameters: on x64 the first four
// integer arguments travel in rcx, rdx, r8 and r9 and the caller cleans up the stack, so unused
// words do no harm.
TEST_F(WindowsForwarding, EveryForwardedExportReachesItsSystemEntryWithTheCallersWords) {
    using AnyEntry = std::uint64_t (*)(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t);
    const auto names = export_names({"forward"});
    // Guards the loop: with an empty or shortened list it would pass while testing little or
    // nothing.
    ASSERT_EQ(names.size(), 359u);
    recorder_->set_result(result_pattern);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const auto entry = shim_->get<AnyEntry>(name.c_str());
        ASSERT_NE(entry, nullptr);
        // The count is compared around a single call, so a call that is dropped or forwarded twice
        // fails under the name of its own export.
        const std::uint64_t before = recorder_->calls();
        EXPECT_EQ(entry(word_patterns[0], word_patterns[1], word_patterns[2], word_patterns[3]), result_pattern);
        EXPECT_EQ(recorder_->calls(), before + 1);
        EXPECT_EQ(recorder_->last_entry(), name);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(recorder_->last().integer_registers[i], word_patterns[i]) << "argument " << i;
    }
}

TEST_F(WindowsForwarding, DoubleArgumentsArriveBitForBitInRegistersAndOnTheStack) {
    // x64: the first four arguments in xmm0-xmm3, the fifth and sixth on the
    // stack above the caller's 32-byte home area (stack words 4 and 5).
    using Frustum = void (*)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
    // Patterns that arithmetic or a conversion could alter: a signalling NaN, a negative NaN with
    // a payload, negative zero, the smallest subnormal, infinity and the largest subnormal.
    constexpr std::uint64_t bits[] = {0x7FF0000000000001, 0xFFF8DEADBEEF0001, 0x8000000000000000,
                                      0x0000000000000001, 0x7FF0000000000000, 0x000FFFFFFFFFFFFF};
    const auto d = [&](int i) { return std::bit_cast<double>(bits[i]); };
    shim_->get<Frustum>("glFrustum")(d(0), d(1), d(2), d(3), d(4), d(5));
    EXPECT_EQ(recorder_->last_entry(), "glFrustum");
    // Compares bits, not doubles: a NaN is unequal to itself, and negative zero would pass for
    // zero.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(recorder_->last().vector_registers[i], bits[i]) << "argument " << i;
    EXPECT_EQ(recorder_->last().stack_words[4], bits[4]);
    EXPECT_EQ(recorder_->last().stack_words[5], bits[5]);
}

TEST_F(WindowsForwarding, ByteArgumentsArriveUnchanged) {
    using Color3b = void (*)(GLbyte, GLbyte, GLbyte);
    shim_->get<Color3b>("glColor3b")(-128, 127, -1);
    EXPECT_EQ(recorder_->last_entry(), "glColor3b");
    // Only the low byte is defined for a byte argument in a 64-bit register, so the rest is masked
    // off: -128 arrives as 0x80, 127 as 0x7F and -1 as 0xFF.
    EXPECT_EQ(recorder_->last().integer_registers[0] & 0xFF, 0x80u);
    EXPECT_EQ(recorder_->last().integer_registers[1] & 0xFF, 0x7Fu);
    EXPECT_EQ(recorder_->last().integer_registers[2] & 0xFF, 0xFFu);
}

// ---- the entries the shim answers ----------------------------------------

TEST_F(WindowsForwarding, TheMetafileEntriesNeverReachTheSystem) {
    using AnyEntry = void (*)(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t);
    for (const std::string &name : export_names({"nothing"})) {
        SCOPED_TRACE(name);
        const auto entry = shim_->get<AnyEntry>(name.c_str());
        ASSERT_NE(entry, nullptr);
        entry(1, 2, 3, 4);
    }
    // SetUp() reset the recorder, so a count of 0 covers all the calls of the loop.
    EXPECT_EQ(recorder_->calls(), 0u);
}

TEST_F(WindowsForwarding, ExtensionStringIsBlankedAndKept) {
    using GetString = const GLubyte *(*)(GLenum);
    static const char system_text[] = "GL_ARB_multitexture GL_EXT_paletted_texture GL_EXT_shared_texture_palette";
    // The recording library returns this word from whichever entry is called, so the shim receives
    // the text's address as the system's answer.
    recorder_->set_result(reinterpret_cast<std::uintptr_t>(system_text));
    const auto get_string = shim_->get<GetString>("glGetString");
    const auto *first = reinterpret_cast<const char *>(get_string(GL_EXTENSIONS));
    ASSERT_NE(first, nullptr);
    // The two palette extensions become dashes of the same length, while the spaces and the other
    // name keep their places.
    EXPECT_STREQ(first, "GL_ARB_multitexture ----------------------- -----------------------------");
    EXPECT_EQ(recorder_->last().integer_registers[0], GL_EXTENSIONS);
    const std::uint64_t calls = recorder_->calls();
    // The second query must give the same pointer with no further system call, so the shim answers
    // it from the text it kept.
    EXPECT_EQ(reinterpret_cast<const char *>(get_string(GL_EXTENSIONS)), first);
    EXPECT_EQ(recorder_->calls(), calls);
}

TEST_F(WindowsForwarding, PixelFormatRequestsAreForcedInTheCallersDescriptor) {
    using Choose = int (*)(HDC, PIXELFORMATDESCRIPTOR *);
    PIXELFORMATDESCRIPTOR request{};
    request.cColorBits = 16;
    request.cDepthBits = 16;
    request.cAccumBits = 64;
    request.cStencilBits = 8;
    recorder_->set_result(3);
    // A made-up handle, used only to check that the first argument passes through unchanged.
    const auto dc = reinterpret_cast<HDC>(std::uintptr_t{0x1234});
    EXPECT_EQ(shim_->get<Choose>("wglChoosePixelFormat")(dc, &request), 3);
    EXPECT_EQ(recorder_->last_entry(), "wglChoosePixelFormat");
    EXPECT_EQ(recorder_->last().integer_registers[0], 0x1234u);
    // The system entry must get the caller's own descriptor, not a copy; that is why the forced
    // fields can be read from `request` below.
    EXPECT_EQ(recorder_->last().integer_registers[1], reinterpret_cast<std::uintptr_t>(&request));
    EXPECT_EQ(request.cColorBits, 32);
    EXPECT_EQ(request.cRedBits, 8);
    EXPECT_EQ(request.cDepthBits, 24);
    EXPECT_EQ(request.cAccumBits, 0);
    // Stencil was not forced: it keeps the 8 set above, while colour went from 16 to 32, depth
    // from 16 to 24 and accumulation from 64 to 0.
    EXPECT_EQ(request.cStencilBits, 8);
}

} // namespace
