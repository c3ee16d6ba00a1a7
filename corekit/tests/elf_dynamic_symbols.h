// elf_dynamic_symbols.h - reads the names that a 64-bit ELF shared library
// defines in its dynamic symbol table, i.e. what other modules can link to.
#pragma once

#include <set>
#include <string>

namespace corekit_test {

struct DynamicSymbols {
    std::set<std::string> names; // defined global and weak symbols
    std::string error;           // empty when the file was read
};

DynamicSymbols read_defined_dynamic_symbols(const std::string &path);

} // namespace corekit_test
