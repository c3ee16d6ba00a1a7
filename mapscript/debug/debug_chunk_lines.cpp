// debug_chunk_lines.cpp - the line numbers inside a compiled Lua 5.1 chunk.
#include "debug/debug_chunk_lines.h"

#include <cstring>

namespace mapscript::debug {

namespace {

// Walks a compiled chunk once from front to back and records the offsets at which each function
// keeps its line numbers, code and constants. read_chunk_layout() checks the header and passes its
// sizes to a reader, whose function() calls itself for nested functions while all calls advance
// one shared offset. same_code(), chunk_int() and set_chunk_int() then work from those offsets, so
// they need a layout read successfully from the same chunk. Writing a line number replaces four
// bytes in place, which leaves every recorded offset valid.
constexpr size_t header_size = 12;
constexpr unsigned char lua_51_version = 0x51;

// Deeper nesting than any script has; a chunk past it is not read.
constexpr int max_depth = 200;

enum constant_type : unsigned char { type_nil = 0, type_boolean = 1, type_number = 3, type_string = 4 };

// Every read checks the remaining bytes before moving at_, so at_ never passes the chunk's end and
// chunk_.size() - at_ cannot wrap. After a failure the layout holds whatever was recorded up to
// then.
class reader {
public:
    reader(const std::string &chunk, ChunkLayout &layout, size_t size_t_size, size_t number_size)
        : chunk_(chunk), layout_(layout), size_t_size_(size_t_size), number_size_(number_size) {}

    bool function(int depth) {
        if (depth > max_depth)
            return false;
        // The entry is addressed by index, not by reference, because nested functions append to
        // the same vector and may move its elements. Adding it before the recursion puts a parent
        // ahead of its children.
        size_t index = layout_.functions.size();
        layout_.functions.emplace_back();
        if (!string())
            return false;
        layout_.functions[index].linedefined_at = at_;
        if (!skip(layout_.int_size))
            return false;
        layout_.functions[index].lastlinedefined_at = at_;
        if (!skip(layout_.int_size) || !skip(4)) // nups, numparams, is_vararg, maxstacksize
            return false;
        size_t count = 0;
        if (!integer(count))
            return false;
        layout_.functions[index].code_at = at_;
        layout_.functions[index].code_bytes = count * 4;
        // The count is tested by division first, so that a wrapped product cannot get through
        // skip().
        if (count > chunk_.size() / 4 || !skip(count * 4))
            return false;
        // The span starts at the count itself, so same_code() compares the number of constants
        // along with their bytes.
        size_t constants_start = at_;
        if (!integer(count))
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!constant())
                return false;
        layout_.functions[index].constants_at = constants_start;
        layout_.functions[index].constants_bytes = at_ - constants_start;
        if (!integer(count))
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!function(depth + 1))
                return false;
        if (!integer(count))
            return false;
        layout_.functions[index].lineinfo_at = at_;
        layout_.functions[index].instructions = count;
        // Each instruction needs its own line: 7 instructions make 28 code bytes and require a
        // count of 7 here. A chunk stripped of debug information has a count of 0 and is refused.
        if (count * 4 != layout_.functions[index].code_bytes || !skip(count * layout_.int_size))
            return false;
        if (!integer(count)) // local variables: name, startpc, endpc
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!string() || !skip(2 * layout_.int_size))
                return false;
        if (!integer(count)) // upvalue names
            return false;
        for (size_t i = 0; i < count; ++i)
            if (!string())
                return false;
        return true;
    }
    bool at_end() const { return at_ == chunk_.size(); }
    void start_at(size_t at) { at_ = at; }

private:
    bool skip(size_t n) {
        if (n > chunk_.size() - at_)
            return false;
        at_ += n;
        return true;
    }
    bool unsigned_value(size_t width, size_t &out) {
        if (width > chunk_.size() - at_ || width > 8)
            return false;
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i) {
            // Bytes are taken from the most significant down, which in a little-endian chunk means
            // starting at the last one.
            size_t byte = layout_.little_endian ? at_ + width - 1 - i : at_ + i;
            v = (v << 8) | static_cast<unsigned char>(chunk_[byte]);
        }
        at_ += width;
        // Every element counted takes at least one byte, so this also bounds the loops that run up
        // to a count. A negative int reads as a huge value and is refused.
        if (v > chunk_.size())
            return false; // no count or length can pass the chunk's size
        out = static_cast<size_t>(v);
        return true;
    }
    bool integer(size_t &out) { return unsigned_value(layout_.int_size, out); }
    bool string() {
        size_t length = 0;
        return unsigned_value(size_t_size_, length) && skip(length);
    }
    bool constant() {
        if (at_ >= chunk_.size())
            return false;
        unsigned char type = static_cast<unsigned char>(chunk_[at_++]);
        switch (type) {
        case type_nil:
            return true;
        case type_boolean:
            return skip(1);
        case type_number:
            return skip(number_size_);
        case type_string:
            return string();
        default:
            // The size of an unknown constant is unknown too, so nothing after it could be
            // located.
            return false;
        }
    }

    const std::string &chunk_;
    ChunkLayout &layout_;
    size_t size_t_size_, number_size_;
    size_t at_ = 0;
};

} // namespace

bool read_chunk_layout(const std::string &chunk, ChunkLayout &layout) {
    layout = ChunkLayout{};
    if (chunk.size() < header_size || std::memcmp(chunk.data(), "\x1bLua", 4) != 0 ||
        static_cast<unsigned char>(chunk[4]) != lua_51_version || chunk[5] != 0)
        return false;
    layout.little_endian = chunk[6] == 1;
    layout.int_size = static_cast<unsigned char>(chunk[7]);
    size_t size_t_size = static_cast<unsigned char>(chunk[8]);
    size_t instruction_size = static_cast<unsigned char>(chunk[9]);
    size_t number_size = static_cast<unsigned char>(chunk[10]);
    // An int of 4 bytes is required because chunk_int() and set_chunk_int() handle exactly four;
    // the code size is likewise counted as 4 bytes an instruction.
    if (layout.int_size != 4 || (size_t_size != 4 && size_t_size != 8) || instruction_size != 4 ||
        (number_size != 4 && number_size != 8))
        return false;
    reader r(chunk, layout, size_t_size, number_size);
    r.start_at(header_size);
    // Bytes left over after the main function mean the chunk was not understood, and it is
    // refused.
    return r.function(0) && r.at_end();
}

bool same_code(const std::string &a, const ChunkLayout &la, const std::string &b, const ChunkLayout &lb) {
    if (la.functions.size() != lb.functions.size() || la.int_size != lb.int_size)
        return false;
    // Functions are paired by their place in the depth-first order. Each side uses its own
    // offsets, since names of different lengths can shift the same code.
    for (size_t i = 0; i < la.functions.size(); ++i) {
        const ChunkFunction &fa = la.functions[i], &fb = lb.functions[i];
        if (fa.code_bytes != fb.code_bytes || fa.constants_bytes != fb.constants_bytes ||
            a.compare(fa.code_at, fa.code_bytes, b, fb.code_at, fb.code_bytes) != 0 ||
            a.compare(fa.constants_at, fa.constants_bytes, b, fb.constants_at, fb.constants_bytes) != 0)
            return false;
    }
    return true;
}

// The caller must pass an offset with four bytes behind it; nothing is checked here. Little-endian
// bytes 2c 01 00 00 are read from the last to the first and give 1 * 256 + 44 = 300.
int32_t chunk_int(const std::string &chunk, const ChunkLayout &layout, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        size_t byte = layout.little_endian ? at + 3 - i : at + i;
        v = (v << 8) | static_cast<unsigned char>(chunk[byte]);
    }
    return static_cast<int32_t>(v);
}

void set_chunk_int(std::string &chunk, const ChunkLayout &layout, size_t at, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        // The value is written from its low byte up, so that byte goes to `at` in a little-endian
        // chunk and to `at + 3` in a big-endian one.
        size_t byte = layout.little_endian ? at + i : at + 3 - i;
        chunk[byte] = static_cast<char>(v & 0xffu);
        v >>= 8;
    }
}

} // namespace mapscript::debug
