// elf_dynamic_symbols.cpp - a bounds-checked walk over an ELF64 file's
// section headers to its .dynsym and the string table it links to.
#include "elf_dynamic_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace corekit_test {

namespace {

using Bytes = std::vector<char>;

// Copies a record of type T from `offset`, or nothing if it would overrun.
template <typename T>
std::optional<T> record_at(const Bytes &file, std::uint64_t offset) {
    // Subtracting after the first test cannot wrap, while offset + sizeof(T) could for an offset
    // near the 64-bit limit. In a 100-byte file, offset 90 leaves 10 bytes, too few for a 24-byte
    // symbol.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return std::nullopt;
    T value;
    // Copied rather than cast, since a file offset need not be aligned for T.
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

std::optional<Elf64_Shdr> section(const Bytes &file, const Elf64_Ehdr &header, unsigned index) {
    if (index >= header.e_shnum)
        return std::nullopt;
    // The index is widened first, so the product is computed in 64 bits. Headers are 64 bytes
    // each: index 3 starts 192 bytes after e_shoff.
    return record_at<Elf64_Shdr>(file, header.e_shoff + std::uint64_t{index} * sizeof(Elf64_Shdr));
}

// Undefined entries are imports, and local symbols cannot be linked to from other modules, so
// neither counts.
bool exported(const Elf64_Sym &symbol) {
    const unsigned binding = ELF64_ST_BIND(symbol.st_info);
    return symbol.st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK);
}

std::string name_at(const Bytes &file, const Elf64_Shdr &strings, std::uint32_t offset) {
    // The whole string table must lie inside the file and the name must start inside the table;
    // otherwise the name is empty.
    if (offset >= strings.sh_size || strings.sh_offset > file.size() || file.size() - strings.sh_offset < strings.sh_size)
        return {};
    const char *begin = file.data() + strings.sh_offset + offset;
    // Stops at the end of the table when a name has no terminating null.
    return std::string(begin, strnlen(begin, strings.sh_size - offset));
}

DynamicSymbols symbols_of(const Bytes &file, const Elf64_Ehdr &header, const Elf64_Shdr &table) {
    const auto strings = section(file, header, table.sh_link);
    if (!strings)
        return {{}, "dynamic symbol table links to no string table"};
    DynamicSymbols result;
    // A trailing partial entry is ignored: with 24-byte symbols, a 50-byte table yields the
    // entries at 0 and 24.
    for (std::uint64_t at = 0; at + sizeof(Elf64_Sym) <= table.sh_size; at += sizeof(Elf64_Sym)) {
        const auto symbol = record_at<Elf64_Sym>(file, table.sh_offset + at);
        if (!symbol)
            return {{}, "dynamic symbol table runs past the end of the file"};
        // The set merges entries that share a name.
        if (exported(*symbol))
            result.names.insert(name_at(file, *strings, symbol->st_name));
    }
    return result;
}

} // namespace

DynamicSymbols read_defined_dynamic_symbols(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {{}, "cannot open " + path};
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto header = record_at<Elf64_Ehdr>(file, 0);
    // Every later record is read with a 64-bit layout, so other classes are rejected here. A file
    // shorter than the header gets the same error.
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
        return {{}, path + " is not a 64-bit ELF file"};
    for (unsigned index = 0; index < header->e_shnum; ++index) {
        const auto candidate = section(file, *header, index);
        // A section header that cannot be read is skipped, and the first dynamic symbol table
        // found is the one used.
        if (candidate && candidate->sh_type == SHT_DYNSYM)
            return symbols_of(file, *header, *candidate);
    }
    return {{}, path + " has no dynamic symbol table"};
}

} // namespace corekit_test
