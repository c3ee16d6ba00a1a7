// The imagebake program: what it needs on its command line, the sample's
// pictures baked the default way, and a mod maker's PNG pictures in place of
// any of them.
#include "png_picture.h"
#include "ui_images.h"

#include "vgui/tga.h"

#include "os/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A status of -1 means the program did not start or did not exit normally; it differs from each
// status the tests expect.
struct Outcome {
    int status = -1;
    std::string output; // standard output and error together
};

// Joins both output streams, so one search finds a message wherever it was printed. The shell
// splits the arguments at spaces, as nothing is quoted here.
Outcome imagebake(const std::string &arguments) {
    const std::string command =
        (fs::path(NW_BINARY_DIR) / "tools/imagebake/imagebake").string() + " " + arguments + " 2>&1";
    Outcome run;
    FILE *program = popen(command.c_str(), "r");
    if (!program)
        return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, program)) > 0;)
        run.output.append(buffer, n);
    // pclose returns a wait status, not the exit code itself; the code can be taken from it only
    // after a normal exit.
    int status = pclose(program);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// An unreadable file comes back as an empty vector, with no error raised.
std::vector<uint8_t> file_bytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture that shows which way is up and which side is left: red above,
// blue below, a green column on the left, half transparent at the bottom row.
vgui::RgbaImage marked_picture(int wide, int tall) {
    vgui::RgbaImage image(wide, tall);
    for (int y = 0; y < tall; ++y)
        for (int x = 0; x < wide; ++x) {
            uint8_t *p = image.at(x, y);
            // At 64 x 48, rows 0 to 23 are red and rows 24 to 47 blue, column 0 adds full green,
            // and row 47 alone has opacity 128. A flip, a mirroring or a swap of channels
            // therefore changes the pixels.
            p[0] = y < tall / 2 ? 255 : 0;
            p[1] = x == 0 ? 255 : 0;
            p[2] = y < tall / 2 ? 0 : 255;
            p[3] = y == tall - 1 ? 128 : 255;
        }
    return image;
}

// Writes eight-bit RGBA; the row stride of 0 tells libpng that the rows lie packed one after the
// other. False means the file could not be written.
bool write_png_fixture(const fs::path &path, const vgui::RgbaImage &image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

TEST(ImagebakeProgram, WritesNothingWithoutAnOutputFolderOrWithABadPicture) {
    os_test::TempFolder temp;
    const fs::path tall = temp.path() / "tall.png", text = temp.path() / "text.png";
    // Only the height is over the limit, at 1025 against 1024, while the width is 4, so the
    // refusal must come from checking each side by itself.
    ASSERT_TRUE(write_png_fixture(tall, marked_picture(4, imagebake::max_picture_side + 1)));
    std::ofstream(text) << "not a picture\n";
    const std::string out = " --out " + (temp.path() / "baked").string();
    // Status 2 covers what the command line alone shows to be wrong, including an unknown picture
    // name, which is refused before its file is opened. Status 1 covers a picture file that fails
    // when it is read.
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"", 2, "imagebake: no output folder: name one with --out"},
        {"--preview " + (temp.path() / "p.png").string(), 2, "imagebake: no output folder"},
        {"--out", 2, "imagebake: --out needs a value"},
        {"stray" + out, 2, "imagebake: unknown argument stray"},
        {"--image mb_question" + out, 2, "imagebake: --image takes <name>=<picture.png>, not \"mb_question\""},
        {"--image mb_question=" + out, 2, "--image takes <name>=<picture.png>"},
        {"--image nosuch=" + tall.string() + out, 2, "the UI loads no picture named \"nosuch\""},
        {"--image mb_question=" + text.string() + out, 1, "cannot use " + text.string() + " for mb_question"},
        {"--image db_img1=" + tall.string() + out, 1, "at most 1024 a side"},
        {"--image db_img1=/no/such.png" + out, 1, "cannot use /no/such.png for db_img1"},
    };
    const fs::path cwd = fs::current_path();
    fs::current_path(temp.path()); // the old default folder, ./sample, must stay unmade
    for (const Case &c : cases) {
        Outcome run = imagebake(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
        if (c.status == 2) {
            EXPECT_NE(run.output.find("usage: imagebake --out <game folder>"), std::string::npos) << run.output;
        }
        // Looks for the folder itself, not for files in it: the program reads all its pictures
        // before the first write, so one bad picture must not even create the folder.
        EXPECT_FALSE(fs::exists(temp.path() / "baked")) << c.arguments << ": a bad picture leaves nothing written";
    }
    EXPECT_FALSE(fs::exists(temp.path() / "sample"));
    // Later tests in this process would otherwise start from the temporary folder. No check in the
    // loop returns early, so the old folder is put back after a failed case too.
    fs::current_path(cwd);
}

TEST(ImagebakeProgram, TheDefaultBakeIsTheSamplesAndAPictureReplacesOneImage) {
    os_test::TempFolder temp;
    const fs::path plain = temp.path() / "plain", mine = temp.path() / "mine", icon = temp.path() / "icon.png";
    ASSERT_EQ(imagebake("--out " + plain.string()).status, 0);
    // The height differs on purpose from the 64 x 64 of the sample's picture: the program should
    // print a note, yet still succeed and keep the given size.
    ASSERT_TRUE(write_png_fixture(icon, marked_picture(64, 48)));
    Outcome run = imagebake("--out " + mine.string() + " --image mb_question=" + icon.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("note: " + icon.string() + " is 64 x 48; the sample's mb_question is 64 x 64"),
              std::string::npos)
        << run.output;
    const fs::path sample = fs::path(NW_SOURCE_DIR) / "sample";
    for (const imagebake::UiImage &image : imagebake::ui_images()) {
        const std::string name = imagebake::ui_image_file_name(image);
        // Compares with the files kept in the source tree, so a change to a drawing or to the TGA
        // encoding fails here until the sample is baked again.
        EXPECT_EQ(file_bytes(plain / name), file_bytes(sample / name)) << name << ": the sample's files, byte for byte";
        if (std::string(image.name) != "mb_question") {
            EXPECT_EQ(file_bytes(mine / name), file_bytes(plain / name)) << name;
            continue;
        }
        // The replaced picture is compared as decoded pixels, since there is no reference TGA for
        // it. This covers the whole way from PNG through the encoder and back.
        std::optional<vgui::RgbaImage> baked = vgui::decode_tga(file_bytes(mine / name));
        // Has to be ASSERT, because the lines below dereference the result.
        ASSERT_TRUE(baked) << name;
        const vgui::RgbaImage want = marked_picture(64, 48);
        EXPECT_EQ(baked->width, want.width);
        EXPECT_EQ(baked->height, want.height);
        EXPECT_EQ(baked->pixels, want.pixels) << "the picture as drawn: the same way up, alpha as opacity";
    }
}

} // namespace
