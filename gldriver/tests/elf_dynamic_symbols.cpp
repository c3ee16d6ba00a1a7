// elf_dynamic_symbols.cpp - a small reader of .dynsym and DT_SONAME. Every
// offset read from the file is checked against its size first.
#include "elf_dynamic_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

template <class Record>
bool read_at(const Bytes &file, std::size_t offset, Record &out) {
    if (offset > file.size() || file.size() - offset < sizeof(Record))
        return false;
    std::memcpy(&out, file.data() + offset, sizeof(Record));
    return true;
}

std::string string_at(const Bytes &file, const Elf64_Shdr &strings, std::size_t index) {
    if (strings.sh_offset > file.size() || strings.sh_size > file.size() - strings.sh_offset ||
        index >= strings.sh_size)
        return {};
    const char *begin = reinterpret_cast<const char *>(file.data() + strings.sh_offset + index);
    return std::string(begin, strnlen(begin, strings.sh_size - index));
}

std::optional<std::vector<Elf64_Shdr>> section_headers(const Bytes &file) {
    Elf64_Ehdr header;
    if (!read_at(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (!read_at(file, header.e_shoff + i * sizeof(Elf64_Shdr), sections[i]))
            return std::nullopt;
    return sections;
}

bool read_symbols(const Bytes &file, const std::vector<Elf64_Shdr> &sections, const Elf64_Shdr &table,
                  ElfExports &out) {
    if (table.sh_link >= sections.size())
        return false;
    const Elf64_Shdr &strings = sections[table.sh_link];
    for (std::size_t at = 0; at + sizeof(Elf64_Sym) <= table.sh_size; at += sizeof(Elf64_Sym)) {
        Elf64_Sym symbol;
        if (!read_at(file, table.sh_offset + at, symbol))
            return false;
        const unsigned binding = ELF64_ST_BIND(symbol.st_info);
        if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK))
            continue;
        const unsigned type = ELF64_ST_TYPE(symbol.st_info);
        auto &kind = type == STT_FUNC ? out.functions : type == STT_GNU_IFUNC ? out.indirect_functions : out.others;
        kind.insert(string_at(file, strings, symbol.st_name));
    }
    return true;
}

bool read_soname(const Bytes &file, const std::vector<Elf64_Shdr> &sections, const Elf64_Shdr &dynamic,
                 ElfExports &out) {
    if (dynamic.sh_link >= sections.size())
        return false;
    for (std::size_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry;
        if (!read_at(file, dynamic.sh_offset + at, entry))
            return false;
        if (entry.d_tag == DT_SONAME)
            out.soname = string_at(file, sections[dynamic.sh_link], entry.d_un.d_val);
    }
    return true;
}

} // namespace

std::optional<ElfExports> read_elf_exports(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto sections = section_headers(file);
    if (!sections)
        return std::nullopt;
    ElfExports exports;
    for (const Elf64_Shdr &section : *sections) {
        if (section.sh_type == SHT_DYNSYM && !read_symbols(file, *sections, section, exports))
            return std::nullopt;
        if (section.sh_type == SHT_DYNAMIC && !read_soname(file, *sections, section, exports))
            return std::nullopt;
    }
    return exports;
}
