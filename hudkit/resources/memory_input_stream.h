// memory_input_stream.h - a toolkit input stream over a block of memory, so
// the toolkit's TGA reader can decode a file the host has already loaded.
//
// The stream reads a block it does not own and never frees it; the block must
// outlive every read. Seeks are not checked: a position outside the block
// only makes the next reads fail (0 with success false), it never reads
// outside the block.
#pragma once

#include "vgui/input_stream.h"

#include <cstdint>

namespace hudkit {

class MemoryInputStream : public vgui::InputStream {
public:
    MemoryInputStream(const void *data, int size);

    void seekStart(bool &success) override;                     // position 0
    void seekRelative(int count, bool &success) override;       // position += count
    void seekEnd(bool &success) override;                       // position = size
    int getAvailable(bool &success) override;                   // unknown: 0, success false
    // Reads `count` bytes one by one with the single-byte read; a failed
    // byte is stored as 0 and success is that of the last byte. Reading
    // nothing (count 0 or less) succeeds, whatever the buffer; a null buffer
    // with a count above 0 reads nothing and fails.
    void readUChar(unsigned char *buffer, int count, bool &success) override;
    unsigned char readUChar(bool &success) override;
    // Forgets the block (it is not freed); success is left as it was.
    void close(bool &success) override;

    int position() const { return position_; }

private:
    const uint8_t *data_;
    int position_ = 0;
    int size_;
};

} // namespace hudkit
