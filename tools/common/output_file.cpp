// output_file.cpp - writing a tool's output file.
#include "output_file.h"

#include <fstream>

namespace tools {

bool write_output_file(const std::filesystem::path &path, const std::vector<uint8_t> &bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The bytes may still sit in the stream's buffer: a full disk shows only
    // when they are flushed and the file is closed, so look after that.
    out.close();
    return !out.fail();
}

} // namespace tools
