// exported_symbols_tests.cpp - the shared library exports exactly the
// memory service and profiler entry points, under their C names.
#include "elf_dynamic_symbols.h"

#include <gtest/gtest.h>

namespace {

TEST(CorekitExports, AreExactlyTheServiceEntryPoints) {
    const std::set<std::string> expected{
        "Mem_Alloc",         "Mem_Realloc",     "Mem_Free",       "Mem_Check",
        "Mem_SetAllocErrorFn", "Mem_SetNotifyFn", "Prof_Init",    "Prof_Begin",
        "Prof_End",          "Prof_GetLastMS",  "Prof_GetAverageMS"};
    const auto symbols = corekit_test::read_defined_dynamic_symbols(COREKIT_LIBRARY_FILE);
    ASSERT_EQ(symbols.error, "");
    EXPECT_EQ(symbols.names, expected);
}

} // namespace
