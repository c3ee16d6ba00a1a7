// export_set_test.cpp - the built shim exports exactly the listed names, as
// functions, under the module name "opengl32.dll"; the list itself is in
// ordinal (ascending byte) order with the counts the engine relies on.
#include "elf_dynamic_symbols.h"
#include "export_list.h"
#include "shim_fixture.h"

#include <algorithm>
#include <map>

namespace {

TEST(ExportList, HoldsTheExpectedNumberOfEachKindInAscendingByteOrder) {
    const std::vector<ExportLine> lines = read_export_list();
    std::vector<std::string> names;
    std::map<std::string, int> per_role;
    for (const ExportLine &line : lines) {
        names.push_back(line.name);
        ++per_role[line.role];
    }
    EXPECT_EQ(names.size(), 368u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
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
    const std::vector<std::string> listed = export_names({"entry", "nothing", "forward", "override"});
    EXPECT_EQ(exports->functions, std::set<std::string>(listed.begin(), listed.end()));
    EXPECT_TRUE(exports->others.empty()) << *exports->others.begin();
    EXPECT_EQ(exports->soname, "opengl32.dll");
}

TEST(ExportSet, RecordingSystemLibrariesExportTheTableNames) {
    const std::vector<std::string> table = export_names({"forward", "override"});
    const auto full = read_elf_exports(fake_path_full);
    const auto missing = read_elf_exports(fake_path_missing);
    ASSERT_TRUE(full.has_value() && missing.has_value());
    for (const std::string &name : table) {
        EXPECT_TRUE(full->functions.count(name)) << name;
        EXPECT_EQ(missing->functions.count(name), name == "glDebugEntry" ? 0u : 1u) << name;
    }
}

} // namespace

