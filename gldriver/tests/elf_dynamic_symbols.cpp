// elf_dynamic_symbols.cpp - a small reader of .dynsym, DT_SONAME and the
// text-relocation marks of 32- and 64-bit files. Every offset read from the
// file is checked against its size first.
#include "elf_dynamic_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The record types of one ELF class. The symbol's binding and type sit in
// the same bits of st_info in both classes.
struct Elf32 {
    static constexpr unsigned char file_class = ELFCLASS32;
    using Ehdr = Elf32_Ehdr;
    using Shdr = Elf32_Shdr;
    using Sym = Elf32_Sym;
    using Dyn = Elf32_Dyn;
};
struct Elf64 {
    static constexpr unsigned char file_class = ELFCLASS64;
    using Ehdr = Elf64_Ehdr;
    using Shdr = Elf64_Shdr;
    using Sym = Elf64_Sym;
    using Dyn = Elf64_Dyn;
};

// Copies one fixed-size record out of the file image. On failure `out` stays untouched, so callers
// must test the result before they use it.
template <class Record>
bool read_at(const Bytes &file, std::size_t offset, Record &out) {
    // The offset is compared first so that the unsigned subtraction cannot wrap. With a 100-byte
    // file and a 64-byte record, offset 36 passes, and offset 40 fails because only 60 bytes
    // remain.
    if (offset > file.size() || file.size() - offset < sizeof(Record))
        return false;
    // Copied rather than cast, because a file offset need not be aligned for Record.
    std::memcpy(&out, file.data() + offset, sizeof(Record));
    return true;
}

template <class Shdr>
std::string string_at(const Bytes &file, const Shdr &strings, std::size_t index) {
    // The table's own extent is checked before the index; a bad table or index gives an empty
    // string, not a failure.
    if (strings.sh_offset > file.size() || strings.sh_size > file.size() - strings.sh_offset ||
        index >= strings.sh_size)
        return {};
    const char *begin = reinterpret_cast<const char *>(file.data() + strings.sh_offset + index);
    // The length is capped at the end of the table, so a name without a terminator stops there.
    return std::string(begin, strnlen(begin, strings.sh_size - index));
}

template <class Elf>
std::optional<std::vector<typename Elf::Shdr>> section_headers(const Bytes &file) {
    using Shdr = typename Elf::Shdr;
    typename Elf::Ehdr header;
    // read_at runs first, so the identification bytes are compared only once the header is filled.
    // The entry size must match because the loop below steps by sizeof(Shdr).
    if (!read_at(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != Elf::file_class || header.e_shentsize != sizeof(Shdr))
        return std::nullopt;
    std::vector<Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (!read_at(file, header.e_shoff + i * sizeof(Shdr), sections[i]))
            return std::nullopt;
    return sections;
}

template <class Elf>
bool read_symbols(const Bytes &file, const std::vector<typename Elf::Shdr> &sections,
                  const typename Elf::Shdr &table, ElfExports &out) {
    using Sym = typename Elf::Sym;
    // sh_link is the index of the string table that holds this table's names.
    if (table.sh_link >= sections.size())
        return false;
    const auto &strings = sections[table.sh_link];
    // Only whole records are read: with 24-byte symbols and sh_size 50, the loop reads at 0 and 24
    // and stops at 48.
    for (std::size_t at = 0; at + sizeof(Sym) <= table.sh_size; at += sizeof(Sym)) {
        Sym symbol;
        if (!read_at(file, table.sh_offset + at, symbol))
            return false;
        // For st_info 0x12 the high four bits give binding 1 (STB_GLOBAL) and the low four give
        // type 2 (STT_FUNC), so the name goes into `functions`.
        const unsigned binding = ELF64_ST_BIND(symbol.st_info);
        if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK))
            continue;
        const unsigned type = ELF64_ST_TYPE(symbol.st_info);
        auto &kind = type == STT_FUNC ? out.functions : type == STT_GNU_IFUNC ? out.indirect_functions : out.others;
        kind.insert(string_at(file, strings, symbol.st_name));
    }
    return true;
}

template <class Elf>
bool read_dynamic(const Bytes &file, const std::vector<typename Elf::Shdr> &sections,
                 const typename Elf::Shdr &dynamic, ElfExports &out) {
    using Dyn = typename Elf::Dyn;
    if (dynamic.sh_link >= sections.size())
        return false;
    for (std::size_t at = 0; at + sizeof(Dyn) <= dynamic.sh_size; at += sizeof(Dyn)) {
        Dyn entry;
        if (!read_at(file, dynamic.sh_offset + at, entry))
            return false;
        if (entry.d_tag == DT_SONAME)
            out.soname = string_at(file, sections[dynamic.sh_link], entry.d_un.d_val);
        // Either mark is enough: the DT_TEXTREL tag counts by its presence, while DT_FLAGS counts
        // only with its DF_TEXTREL bit set.
        if (entry.d_tag == DT_TEXTREL || (entry.d_tag == DT_FLAGS && (entry.d_un.d_val & DF_TEXTREL)))
            out.text_relocations = true;
    }
    return true;
}

template <class Elf>
std::optional<ElfExports> read_exports(const Bytes &file) {
    const auto sections = section_headers<Elf>(file);
    if (!sections)
        return std::nullopt;
    ElfExports exports;
    // Results from all matching sections gather in one ElfExports; a single failing table discards
    // the whole result.
    for (const auto &section : *sections) {
        if (section.sh_type == SHT_DYNSYM && !read_symbols<Elf>(file, *sections, section, exports))
            return std::nullopt;
        if (section.sh_type == SHT_DYNAMIC && !read_dynamic<Elf>(file, *sections, section, exports))
            return std::nullopt;
    }
    return exports;
}

} // namespace

std::optional<ElfExports> read_elf_exports(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives no bytes, which ends as nullopt in section_headers.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() > EI_CLASS && file[EI_CLASS] == ELFCLASS32)
        return read_exports<Elf32>(file);
    // Any other class byte also comes here, and section_headers turns it away unless it is
    // ELFCLASS64.
    return read_exports<Elf64>(file);
}
