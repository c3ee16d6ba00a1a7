// memory_input_stream.cpp - reading a memory block as a toolkit stream.
#include "resources/memory_input_stream.h"

namespace hudkit {

MemoryInputStream::MemoryInputStream(const void *data, int size)
    : data_(static_cast<const uint8_t *>(data)), size_(data ? size : 0) {}

void MemoryInputStream::seekStart(bool &success) {
    position_ = 0;
    success = true;
}

void MemoryInputStream::seekRelative(int count, bool &success) {
    // Unchecked by design, but wrapping instead of overflowing: a wild
    // position is harmless, since every read checks it.
    position_ = static_cast<int>(static_cast<uint32_t>(position_) + static_cast<uint32_t>(count));
    success = true;
}

void MemoryInputStream::seekEnd(bool &success) {
    position_ = size_;
    success = true;
}

int MemoryInputStream::getAvailable(bool &success) {
    success = false;
    return 0;
}

void MemoryInputStream::readUChar(unsigned char *buffer, int count, bool &success) {
    if (!buffer && count > 0) {
        success = false;
        return;
    }
    success = true;
    for (int i = 0; i < count; ++i)
        buffer[i] = readUChar(success);
}

unsigned char MemoryInputStream::readUChar(bool &success) {
    if (position_ < 0 || position_ >= size_) {
        success = false;
        return 0;
    }
    success = true;
    return data_[position_++];
}

void MemoryInputStream::close(bool &success) {
    data_ = nullptr;
    position_ = 0;
    size_ = 0;
}

} // namespace hudkit
