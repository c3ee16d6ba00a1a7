// png_writer.h - a picture written as a PNG file without a compression
// library: the image data goes into "stored" deflate blocks, which every
// PNG reader accepts. Enough for a test's screenshot of a small window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `rgb` (height rows of width pixels, 3 bytes each, top row first)
// to `path`; false when the file cannot be written.
bool write_png(const std::string &path, int width, int height, const std::vector<std::uint8_t> &rgb);
