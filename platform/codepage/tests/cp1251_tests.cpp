// cp1251_tests.cpp - the Windows-1251 table: known letters, and every byte
// back to itself through its code point.
#include "codepage/cp1251.h"

#include <gtest/gtest.h>

namespace {

// The cases reach both ends of the arithmetic run (0xFF gives 0x0410 + 0x3F = 0x044F) and table
// entries such as 0x88, index 8.
TEST(Cp1251, KnownBytesAndCodePoints) {
    struct Case {
        unsigned char byte;
        char32_t unicode;
    } cases[] = {
        {'A', U'A'}, {0x00, 0x0000}, {0xC0, 0x0410}, {0xFF, 0x044F}, {0xA8, 0x0401},
        {0xB8, 0x0451}, {0x88, 0x20AC}, {0xB9, 0x2116}, {0x98, 0x0098},
    };
    for (const Case &c : cases) {
        // The int cast makes a failure print the byte's number, not a raw character.
        EXPECT_EQ(codepage::cp1251_to_unicode(c.byte), c.unicode) << int{c.byte};
        EXPECT_EQ(codepage::unicode_to_cp1251(c.unicode), int{c.byte}) << int{c.byte};
    }
}

TEST(Cp1251, EveryByteSurvivesTheRoundTrip) {
    // An unsigned char counter would wrap from 255 to 0 and loop forever.
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(codepage::unicode_to_cp1251(codepage::cp1251_to_unicode(static_cast<unsigned char>(byte))), byte);
}

TEST(Cp1251, CodePointsOutsideThePageHaveNoByte) {
    // U+0080 sits just past the ASCII shortcut; byte 0x80 means U+0402 instead.
    for (char32_t u : {char32_t{0x00E9}, char32_t{0x4E2D}, char32_t{0x1F600}, char32_t{0x0080}})
        EXPECT_EQ(codepage::unicode_to_cp1251(u), -1) << static_cast<unsigned>(u);
}

} // namespace
