// export_set_test.cpp - the built shim exports exactly the names of the
// tests' own copy of the export set, as functions, under the module name
// "opengl32.dll"; exports.list holds the same names in ordinal (ascending
// byte) order with the roles the engine relies on.
#include "elf_dynamic_symbols.h"
#include "export_list.h"
#include "shim_fixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

std::set<std::string> reference_set() {
    const std::vector<std::string> names = reference_export_names();
    return {names.begin(), names.end()};
}

TEST(ExportList, HoldsTheReferenceNamesInAscendingByteOrderWithTheirRoles) {
    const std::vector<ExportLine> lines = read_export_list();
    std::vector<std::string> names;
    std::map<std::string, int> per_role;
    for (const ExportLine &line : lines) {
        names.push_back(line.name);
        ++per_role[line.role];
    }
    std::vector<std::string> reference = reference_export_names();
    ASSERT_EQ(reference.size(), 368u);
    std::sort(reference.begin(), reference.end());
    EXPECT_EQ(std::adjacent_find(reference.begin(), reference.end()), reference.end());
    EXPECT_EQ(names, reference);
    EXPECT_EQ(per_role["entry"], 1);
    EXPECT_EQ(per_role["nothing"], 6);
    EXPECT_EQ(per_role["forward"] + per_role["override"], 361);
    EXPECT_EQ(export_names({"override"}), (std::vector<std::string>{"glGetString", "wglChoosePixelFormat"}));
    // Ordinals follow the list: 1, 2, 8 and 368 are fixed points.
    ASSERT_EQ(names.size(), 368u);
    EXPECT_EQ(names[0], "DllInitialize");
    EXPECT_EQ(names[1], "GlmfBeginGlsBlock");
    EXPECT_EQ(names[7], "glAccum");
    EXPECT_EQ(names[343], "glViewport");
    EXPECT_EQ(names[344], "wglChoosePixelFormat");
    EXPECT_EQ(names[367], "wglUseFontOutlinesW");
}

TEST(ExportSet, SharedLibraryExportsExactlyTheListedFunctions) {
    const auto exports = read_elf_exports(shim_path);
    ASSERT_TRUE(exports.has_value()) << shim_path;
    EXPECT_EQ(exports->functions, reference_set());
    EXPECT_TRUE(exports->indirect_functions.empty()) << *exports->indirect_functions.begin();
    EXPECT_TRUE(exports->others.empty()) << *exports->others.begin();
    EXPECT_EQ(exports->soname, "opengl32.dll");
    // Code the loader must patch (a stub addressing the table absolutely)
    // is private to each process and writable while it loads.
    EXPECT_FALSE(exports->text_relocations);
}

TEST(ExportSet, RecordingSystemLibrariesExportTheTableNames) {
    std::vector<std::string> table;
    for (const std::string &name : reference_export_names())
        if (name.starts_with("gl") || name.starts_with("wgl"))
            table.push_back(name);
    ASSERT_EQ(table.size(), 361u);
    const auto full = read_elf_exports(fake_path_full);
    const auto missing = read_elf_exports(fake_path_missing);
    ASSERT_TRUE(full.has_value() && missing.has_value());
    for (const std::string &name : table) {
        EXPECT_TRUE(full->indirect_functions.count(name)) << name;
        EXPECT_EQ(missing->indirect_functions.count(name), name == "glDebugEntry" ? 0u : 1u) << name;
    }
}

} // namespace

