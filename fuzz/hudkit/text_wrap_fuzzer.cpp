// text_wrap_fuzzer.cpp - libFuzzer target for word wrap and hyphenation. The
// first bytes choose the panel width and the font's widths, the rest is the
// text. The text is wrapped in a buffer of exactly wrapped_capacity bytes
// (ASan sees any byte past it), and the result must be the text up to its
// first zero byte with only line feeds and hyphens added.
#include "panels/text_wrap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr size_t header_bytes = 4;

std::string without_breaks(const char *text, size_t length) {
    std::string s;
    for (size_t i = 0; i < length && text[i]; ++i) {
        if (text[i] != '\n' && text[i] != '-')
            s += text[i];
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < header_bytes)
        return 0;
    // Widths from 0 to 63 in a pattern the input picks; the panel from -16
    // to 495 pixels wide, so narrow and zero widths come up often.
    const int width = ((data[0] << 8 | data[1]) % 512) - 16;
    hudkit::CharWidths widths;
    for (int c = 0; c < 256; ++c)
        widths[c] = (c * (data[2] | 1) + data[3]) % 64;
    const char *text = reinterpret_cast<const char *>(data + header_bytes);
    const size_t length = size - header_bytes;

    const size_t capacity = hudkit::wrapped_capacity(length);
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::memcpy(buffer.get(), text, length);
    hudkit::wrapText(buffer.get(), static_cast<int>(length), width, widths);
    if (!std::memchr(buffer.get(), '\0', capacity))
        std::abort();
    if (without_breaks(buffer.get(), capacity) != without_breaks(text, length))
        std::abort();
    return 0;
}
