// The fontbake program: what it needs on its command line, and fonts drawn
// from a font file named by path, at a size and weight of the mod maker's.
#include "font_recipes.h"

#include "vgui/system_fonts.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the program could not be started or did not exit normally, so it can
// match none of the exit codes 0, 1 and 2 the tests expect.
struct Outcome {
    int status = -1;
    std::string output; // standard output and error together
};

// Runs the built program through the shell. The arguments are pasted in unquoted, so the shell
// splits them at spaces and a caller must pass text that is ready for it.
Outcome fontbake(const std::string &arguments) {
    const std::string command = (fs::path(NW_BINARY_DIR) / "tools/fontbake/fontbake").string() + " " + arguments + " 2>&1";
    Outcome run;
    FILE *program = popen(command.c_str(), "r");
    if (!program)
        return run;
    char buffer[4096];
    // Reads until the pipe is at its end, before pclose: closing early could cut off a program
    // that is still printing. The count n is passed on because the buffer is not zero-terminated.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, program)) > 0;)
        run.output.append(buffer, n);
    int status = pclose(program);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> file_bytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The iterator throws on a missing folder, hence the test first. Subfolders count as entries too,
// so the result is a count of files only in a folder without subfolders.
size_t files_below(const fs::path &folder) {
    if (!fs::exists(folder))
        return 0;
    return static_cast<size_t>(std::distance(fs::recursive_directory_iterator(folder), {}));
}

// Total coverage of a baked atlas: a bolder font covers more.
long coverage(const std::vector<char> &tga) {
    // Adds up every byte of the file, headers included, so the sum only serves to compare two
    // bakes. The cast matters where char is signed: a byte of 255 would otherwise count as -1.
    long sum = 0;
    for (char c : tga)
        sum += static_cast<unsigned char>(c);
    return sum;
}

TEST(FontbakeProgram, WritesNothingWithoutAnOutputFolderOrWithABadOption) {
    os_test::TempFolder temp;
    const std::string out = " --out " + temp.path().string() + "/baked";
    // Status 2 is a refused command line, status 1 a font that failed to load at the first width
    // class, before any write. "12px" fails because the number parser stops at the "p" and not at
    // the end of the text.
    struct Case {
        std::string arguments;
        int status;
        const char *says;
    } cases[] = {
        {"", 2, "fontbake: no output folder: name one with --out"},
        {"--size 12", 2, "fontbake: no output folder"},
        {"--out", 2, "fontbake: --out needs a value"},
        {"stray" + out, 2, "fontbake: unknown option stray"},
        {"--size 3" + out, 2, "fontbake: --size takes a whole number 4 to 64, not \"3\""},
        {"--size 12px" + out, 2, "not \"12px\""},
        {"--weight 1000" + out, 2, "fontbake: --weight takes a whole number 100 to 900"},
        {"--name Tiny" + out, 2, "fontbake: --name takes one of the UI's fonts"},
        {"--font " + std::string(NW_SOURCE_DIR) + "/README.md" + out, 1, "is no font file FreeType reads"},
        {"--font /no/such/font.ttf" + out, 1, "is no font file FreeType reads"},
    };
    const fs::path cwd = fs::current_path();
    fs::current_path(temp.path()); // the old default folder, ./sample, must stay unmade
    for (const Case &c : cases) {
        Outcome run = fontbake(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
        if (c.status == 2) {
            EXPECT_NE(run.output.find("usage: fontbake --out <game folder>"), std::string::npos) << run.output;
        }
        EXPECT_EQ(files_below(temp.path() / "baked"), 0u) << c.arguments;
    }
    EXPECT_FALSE(fs::exists(temp.path() / "sample"));
    // The working folder belongs to the whole process, so it is put back for later tests. The
    // checks above are EXPECT, which carry on after a failure, so this line is still reached.
    fs::current_path(cwd);
}

TEST(FontbakeProgram, BakesFromAFontFileAtTheSizeAndWeightAsked) {
    os_test::TempFolder temp;
    const std::string regular = vgui::find_font_file("Arial", vgui::FontWeight::regular, vgui::FontSlant::upright);
    // An empty path would vanish from the command line, and --font would then take "--name" as its
    // file.
    ASSERT_FALSE(regular.empty());
    const fs::path by_family = temp.path() / "family", by_file = temp.path() / "file",
                   bold = temp.path() / "bold", tall = temp.path() / "tall";
    ASSERT_EQ(fontbake("--out " + by_family.string()).status, 0);
    // The first element fixes the pair type that the other two brace lists convert to. Each run
    // changes at most one thing against by_file, the weight or the size.
    for (auto [folder, extra] : {std::pair{by_file, std::string()}, {bold, std::string(" --weight 700")},
                                 {tall, std::string(" --size 20")}}) {
        Outcome run = fontbake("--out " + folder.string() + " --font " + regular + " --name NormalFont" + extra);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    const fontbake::FontRecipe &normal = fontbake::font_recipes()[0];
    ASSERT_STREQ(normal.name, "NormalFont");
    EXPECT_EQ(files_below(by_file / "gfx/vgui/fonts"), fontbake::width_classes().size()) << "--name bakes one font";
    for (int width_class : fontbake::width_classes()) {
        const std::string name = fontbake::font_file_name(normal, width_class);
        // The file fontconfig finds for the recipe's family, named by path,
        // bakes to the same bytes as the family does.
        EXPECT_EQ(file_bytes(by_file / name), file_bytes(by_family / name)) << name;
        EXPECT_GT(coverage(file_bytes(bold / name)), coverage(file_bytes(by_file / name))) << name;
        EXPECT_GT(file_bytes(tall / name).size(), file_bytes(by_file / name).size()) << name;
    }
    // Bakes the same files again because the loop did not keep its output. The heights are rounded
    // from the 640 grid: (20 * 1600 + 320) / 640 gives 50.
    Outcome told = fontbake("--out " + tall.string() + " --font " + regular + " --name NormalFont --size 20");
    EXPECT_NE(told.output.find("640_NormalFont.tga (20 px,"), std::string::npos) << told.output;
    EXPECT_NE(told.output.find("1600_NormalFont.tga (50 px,"), std::string::npos) << told.output;
}

} // namespace
