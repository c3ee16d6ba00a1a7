// chunk_globals.cpp - a reader for Lua 5.1 binary chunks that keeps only
// the global accesses.
#include "chunk_globals.h"

#include <cstdint>
#include <cstring>

namespace mscheck {

namespace {

// Lua 5.1's instruction layout: opcode in the low 6 bits, Bx from bit 14.
constexpr uint32_t opcode_mask = 0x3F;
constexpr int bx_shift = 14;
constexpr uint32_t op_getglobal = 5;
constexpr uint32_t op_setglobal = 7;

// Constant kinds in a chunk.
constexpr uint8_t constant_nil = 0;
constexpr uint8_t constant_boolean = 1;
constexpr uint8_t constant_number = 3;
constexpr uint8_t constant_string = 4;

// Header: signature (4), version, format, endianness, then the sizes of int,
// size_t, Instruction and lua_Number, and the integral flag.
constexpr size_t header_size = 12;
constexpr uint8_t lua51_version = 0x51;

// Bounds-checked reading of a little-endian chunk with the sizes its header
// gives.
class chunk_cursor {
public:
    explicit chunk_cursor(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }

    bool header() {
        if (bytes_.size() < header_size || bytes_.substr(0, 4) != "\x1bLua" ||
            static_cast<uint8_t>(bytes_[4]) != lua51_version || bytes_[6] != 1)
            return ok_ = false;
        int_size_ = static_cast<uint8_t>(bytes_[7]);
        size_size_ = static_cast<uint8_t>(bytes_[8]);
        instruction_size_ = static_cast<uint8_t>(bytes_[9]);
        number_size_ = static_cast<uint8_t>(bytes_[10]);
        pos_ = header_size;
        return ok_ = int_size_ <= 8 && size_size_ <= 8 && instruction_size_ == 4;
    }

    uint64_t unsigned_of(size_t width) {
        if (!ok_ || bytes_.size() - pos_ < width)
            return ok_ = false, 0;
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += width;
        return value;
    }
    int64_t integer() { return static_cast<int32_t>(unsigned_of(int_size_)); }
    uint8_t byte() { return static_cast<uint8_t>(unsigned_of(1)); }
    uint32_t instruction() { return static_cast<uint32_t>(unsigned_of(4)); }
    void skip(size_t width) {
        if (!ok_ || bytes_.size() - pos_ < width) {
            ok_ = false;
            return;
        }
        pos_ += width;
    }
    void skip_number() { skip(number_size_); }
    std::string string() {
        uint64_t size = unsigned_of(size_size_);
        if (!ok_ || size == 0)
            return {};
        if (bytes_.size() - pos_ < size)
            return ok_ = false, std::string();
        std::string text(bytes_.substr(pos_, size - 1)); // without its NUL
        pos_ += size;
        return text;
    }
    // A count that cannot exceed what is left of the chunk.
    int64_t count() {
        int64_t n = integer();
        if (n < 0 || static_cast<uint64_t>(n) > bytes_.size())
            return ok_ = false, 0;
        return n;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
    size_t int_size_ = 4, size_size_ = 8, instruction_size_ = 4, number_size_ = 8;
};

// Nested functions deeper than this are not written by people.
constexpr int max_function_depth = 200;

bool read_function(chunk_cursor &in, std::vector<global_access> &out, int depth) {
    if (depth > max_function_depth)
        return false;
    in.string();                  // source
    in.integer();                 // line defined
    in.integer();                 // last line defined
    in.skip(4);                   // upvalues, parameters, vararg, stack size
    std::vector<uint32_t> code(static_cast<size_t>(in.count()));
    for (uint32_t &instruction : code)
        instruction = in.instruction();

    std::vector<std::string> constants(static_cast<size_t>(in.count()));
    for (std::string &constant : constants) {
        switch (in.byte()) {
        case constant_nil:
            break;
        case constant_boolean:
            in.byte();
            break;
        case constant_number:
            in.skip_number();
            break;
        case constant_string:
            constant = in.string();
            break;
        default:
            return false;
        }
    }
    int64_t nested = in.count();
    std::vector<global_access> inner;
    for (int64_t i = 0; i < nested && in.ok(); ++i)
        if (!read_function(in, inner, depth + 1))
            return false;
    std::vector<int> lines(static_cast<size_t>(in.count()));
    for (int &line : lines)
        line = static_cast<int>(in.integer());
    for (int64_t i = in.count(); i > 0 && in.ok(); --i) { // local variables
        in.string();
        in.integer();
        in.integer();
    }
    for (int64_t i = in.count(); i > 0 && in.ok(); --i) // upvalue names
        in.string();
    if (!in.ok())
        return false;

    for (size_t pc = 0; pc < code.size(); ++pc) {
        uint32_t op = code[pc] & opcode_mask;
        if (op != op_getglobal && op != op_setglobal)
            continue;
        size_t constant = code[pc] >> bx_shift;
        if (constant >= constants.size())
            return false;
        int line = pc < lines.size() ? lines[pc] : 0;
        out.push_back({constants[constant], line, op == op_setglobal});
    }
    out.insert(out.end(), inner.begin(), inner.end());
    return true;
}

} // namespace

bool read_chunk_globals(std::string_view chunk, std::vector<global_access> &out) {
    chunk_cursor in(chunk);
    return in.header() && read_function(in, out, 0);
}

} // namespace mscheck
