// output_file.h - writing a tool's output file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools {

// Writes `bytes` to `path`, creating its folders; false when the file could
// not be written whole.
bool write_output_file(const std::filesystem::path &path, const std::vector<uint8_t> &bytes);

} // namespace tools
