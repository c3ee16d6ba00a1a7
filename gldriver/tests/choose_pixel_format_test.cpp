// choose_pixel_format_test.cpp - wglChoosePixelFormat: ten fields forced in
// the caller's descriptor before the system sees it; all else unchanged.
#include "shim_fixture.h"

#include "gl/wgl_types.h"

#include <cstring>

namespace {

using ChoosePixelFormat = int (*)(HDC, PIXELFORMATDESCRIPTOR *);

// What the system found behind the descriptor pointer during the call.
PIXELFORMATDESCRIPTOR seen_by_system;
// Shared with the hook, which is a plain function without a fixture to write to. False means
// either a null descriptor or no call so far.
bool system_saw_descriptor = false;

// Copies the descriptor while the system call is still running, so a field forced only after that
// call would show up as a mismatch.
void snapshot_descriptor(const FakeGlCall *call) {
    const auto *descriptor =
        reinterpret_cast<const PIXELFORMATDESCRIPTOR *>(static_cast<std::uintptr_t>(integer_argument(*call, 1)));
    system_saw_descriptor = descriptor != nullptr;
    // A null pointer leaves the previous snapshot in place, so seen_by_system means something only
    // when the flag is true.
    if (descriptor)
        std::memcpy(&seen_by_system, descriptor, sizeof seen_by_system);
}

// A 16-bit request with a 16-bit depth buffer and an accumulation buffer,
// every other field set to something recognisable.
PIXELFORMATDESCRIPTOR sixteen_bit_request() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 16;
    // Widths 5, 6 and 5 at shifts 11, 5 and 0 fill 16 bits. Forcing changes the widths to 8 but
    // must leave these shifts as they are.
    pfd.cRedBits = 5;
    pfd.cRedShift = 11;
    pfd.cGreenBits = 6;
    pfd.cGreenShift = 5;
    pfd.cBlueBits = 5;
    pfd.cBlueShift = 0;
    pfd.cAlphaBits = 1;
    pfd.cAlphaShift = 15;
    pfd.cAccumBits = 64;
    pfd.cAccumRedBits = 16;
    pfd.cAccumGreenBits = 16;
    pfd.cAccumBlueBits = 16;
    pfd.cAccumAlphaBits = 16;
    pfd.cDepthBits = 16;
    pfd.cStencilBits = 8;
    pfd.cAuxBuffers = 2;
    pfd.iLayerType = PFD_MAIN_PLANE;
    pfd.bReserved = 0x11;
    pfd.dwLayerMask = 0xA1A2A3A4;
    pfd.dwVisibleMask = 0xB1B2B3B4;
    pfd.dwDamageMask = 0xC1C2C3C4;
    return pfd;
}

// Takes its argument by value, so the request passed in stays unforced. The numbers are spelled
// out here, independent of the shim's own constants.
PIXELFORMATDESCRIPTOR with_forced_fields(PIXELFORMATDESCRIPTOR pfd) {
    pfd.cColorBits = 32;
    pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = 8;
    pfd.cDepthBits = 24;
    pfd.cAccumBits = pfd.cAccumRedBits = pfd.cAccumGreenBits = pfd.cAccumBlueBits = pfd.cAccumAlphaBits = 0;
    return pfd;
}

// Compares the whole structure, so a stray write to a field no test names, such as bReserved or a
// layer mask, fails too.
bool same_bytes(const PIXELFORMATDESCRIPTOR &a, const PIXELFORMATDESCRIPTOR &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PixelFormat : public ShimTest {
protected:
    void SetUp() override {
        ShimTest::SetUp();
        // The flag outlives each test, and a true left by an earlier one would break the null
        // descriptor test.
        system_saw_descriptor = false;
        fake_.set_hook(snapshot_descriptor);
    }
    ChoosePixelFormat choose() const { return shim_->get<ChoosePixelFormat>("wglChoosePixelFormat"); }

    // A handle with distinct bytes, cut to the width of a pointer.
    HDC dc_ = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x0123456789ABCDEFull));
};

TEST_F(PixelFormat, SixteenBitRequestReachesTheSystemForcedAndTheCallerKeepsIt) {
    PIXELFORMATDESCRIPTOR request = sixteen_bit_request();
    // Must be computed before the call, which overwrites request.
    const PIXELFORMATDESCRIPTOR expected = with_forced_fields(request);
    fake_.set_result(7);
    EXPECT_EQ(choose()(dc_, &request), 7);
    EXPECT_EQ(fake_.last_entry(), "wglChoosePixelFormat");
    EXPECT_EQ(integer_argument(fake_.last(), 0), reinterpret_cast<std::uintptr_t>(dc_));
    // The same address, not merely equal contents: the system must get the caller's own descriptor
    // rather than a copy.
    EXPECT_EQ(integer_argument(fake_.last(), 1), reinterpret_cast<std::uintptr_t>(&request));
    // Stops the test here if there is no snapshot to compare.
    ASSERT_TRUE(system_saw_descriptor);
    EXPECT_TRUE(same_bytes(seen_by_system, expected));
    EXPECT_TRUE(same_bytes(request, expected));
    EXPECT_EQ(request.cAlphaBits, 1);
    EXPECT_EQ(request.cStencilBits, 8);
    EXPECT_EQ(request.dwFlags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
}

TEST_F(PixelFormat, SystemFailureReachesTheCaller) {
    PIXELFORMATDESCRIPTOR request = sixteen_bit_request();
    fake_.set_result(0);
    EXPECT_EQ(choose()(dc_, &request), 0);
    // Builds a fresh request because the call changed the first one. The forced fields stay in
    // place even when the system returns 0.
    EXPECT_TRUE(same_bytes(request, with_forced_fields(sixteen_bit_request())));
}

TEST_F(PixelFormat, NullDescriptorIsPassedOnUntouched) {
    fake_.set_result(0);
    EXPECT_EQ(choose()(dc_, nullptr), 0);
    // Shows that the call did arrive, so the false flag below means a null pointer and not a
    // skipped call.
    EXPECT_EQ(fake_.last_entry(), "wglChoosePixelFormat");
    EXPECT_FALSE(system_saw_descriptor);
}

} // namespace
