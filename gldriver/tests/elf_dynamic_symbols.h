// elf_dynamic_symbols.h - what a built shared library exports, read from its
// ELF dynamic symbol table the way the dynamic linker sees it, and whether
// its code needs relocating.
#pragma once

#include <optional>
#include <set>
#include <string>

struct ElfExports {
    std::set<std::string> functions;          // defined global or weak STT_FUNC symbols
    std::set<std::string> indirect_functions; // the same, STT_GNU_IFUNC (resolved at lookup)
    std::set<std::string> others;             // any other defined global or weak symbol
    std::string soname;              // DT_SONAME, empty when absent
    bool text_relocations = false;   // DT_TEXTREL or DF_TEXTREL: the loader writes into the code
};

// Reads the 32- or 64-bit little-endian ELF file at `path`; nullopt when it
// is not one or its dynamic tables do not lie within the file.
std::optional<ElfExports> read_elf_exports(const std::string &path);
