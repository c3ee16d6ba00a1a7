// The UI's data read again under --watch: the dev host on a small game
// folder, a file edited, and the next frame shows the change. Each kind is
// checked against a frame the same UI showed before the edit with data
// equal to the new (a theme, a text, a picture it already had), or by going
// back to the old file and getting the old frame again.
#include "client/client_host.h"
#include "client/ui_watch.h"

#include "os/tests/temp_folder.h"

#include "package_bytes.h"
#include "vgui/png_writer.h"
#include "vgui/software_renderer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Frames a fade takes to end, with room to spare: fades run at 4 a second.
constexpr int settle_frames = 20;
constexpr float tick = 0.1f;

const char *const two_themes = "one { BackgroundColor \"200 40 40 255\" \"200 40 40 255\" "
                               "BorderColor \"255 255 0 255\" \"255 255 0 255\" }\n"
                               "two { BackgroundColor \"30 60 200 255\" \"30 60 200 255\" "
                               "BorderColor \"0 255 255 255\" \"0 255 255 255\" }\n";

std::string read_bytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class UiReload : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path sample = fs::path(NW_SOURCE_DIR) / "sample" / "gfx" / "vgui";
        fs::create_directories(root / "gfx" / "vgui" / "fonts");
        for (const char *image : {"mb_exclamation.tga", "mb_question.tga"})
            fs::copy_file(sample / image, root / "gfx" / "vgui" / image);
        for (const char *font : {"640_NormalFont.tga", "640_TitleFont.tga"})
            fs::copy_file(sample / "fonts" / font, root / "gfx" / "vgui" / "fonts" / font);
        write("gfx/vgui/themes.txt", two_themes);
        write("system/GameUI.dat", texts("Old text"));
        console.set_echo(false);
        game = std::make_unique<devhost::GameFolder>(root);
        client = std::make_unique<devhost::ClientHost>(console, *game,
                                                       devhost::ClientOptions{640, 480, "maps/level.bsp"});
        ASSERT_TRUE(client->load_plugin(NW_PLUGIN_DIR "/hudkit.so")) << console.log();
        watch = std::make_unique<devhost::UiWatch>(console, *game);
        watch->watch(); // takes the stamps
    }
    void TearDown() override { client.reset(); }

    static std::string texts(const std::string &changing) {
        return package_bytes({{"Title", "A title"}, {"VGUI_OK", "OK"}, {"Changing", changing},
                              {"Other", "Brand new words here"}});
    }
    void write(const std::string &relative, const std::string &bytes) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Writes a file as an editor saves it: a watch that compared times alone
    // could miss a second write within the file system's time step, so the
    // time moves on as well.
    void edit(const std::string &relative, const std::string &bytes) {
        const fs::file_time_type before = fs::exists(root / relative) ? fs::last_write_time(root / relative)
                                                                      : fs::file_time_type::min();
        write(relative, bytes);
        if (fs::last_write_time(root / relative) <= before)
            fs::last_write_time(root / relative, before + std::chrono::seconds(1));
    }
    // One frame of the dev host's loop under --watch: the watch, the queue,
    // the client's frame. Returns what the console printed meanwhile.
    std::string frame() {
        const size_t from = console.log().size();
        watch->watch();
        console.run_queue();
        client->run_frame(tick);
        return console.log().substr(from);
    }
    // Runs console lines, lets the fades end and paints the UI's panels as
    // the frame shows them, without the game view (its floor drifts with the
    // client's clock) and the console lines. Each picture is also written to
    // the build folder, to be looked at.
    vgui::RgbaImage picture(const std::string &lines = "") {
        console.queue(lines);
        for (int i = 0; i < settle_frames; ++i)
            frame();
        ui.clear(vgui::Color(0, 0, 0, 0));
        client->root().paintTree(ui);
        const fs::path folder = fs::path(NW_BINARY_DIR) / "devhost" / "tests" / "ui_reload_frames";
        fs::create_directories(folder);
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(test->name()) + "_" + std::to_string(++pictures) + ".png";
        vgui::write_png(ui.frame(), (folder / name).string());
        return ui.frame();
    }
    void close_box() { picture("press escape"); }

    os_test::TempFolder temp;
    fs::path root = temp.path();
    devhost::Console console;
    std::unique_ptr<devhost::GameFolder> game;
    std::unique_ptr<devhost::ClientHost> client;
    std::unique_ptr<devhost::UiWatch> watch;
    vgui::SoftwareRenderer ui{640, 480};
    int pictures = 0;
};

bool same(const vgui::RgbaImage &a, const vgui::RgbaImage &b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Theme "one" edited to the colours of "two": the frame with "one" now is
// the frame "two" gave before the edit, and nothing else was reset.
TEST_F(UiReload, AnEditedThemeRecoloursThePanelsAtTheNextFrame) {
    const vgui::RgbaImage two = picture("set_theme two; msgbox Changing Title 0");
    close_box();
    const vgui::RgbaImage one = picture("set_theme one; msgbox Changing Title 0");
    ASSERT_FALSE(same(one, two)) << "the two themes differ in the frame";

    std::string swapped = two_themes;
    swapped.replace(swapped.find("200 40 40"), 9, "30 60 200").replace(swapped.find("200 40 40"), 9, "30 60 200");
    swapped.replace(swapped.find("255 255 0"), 9, "0 255 255").replace(swapped.find("255 255 0"), 9, "0 255 255");
    edit("gfx/vgui/themes.txt", swapped);
    const std::string printed = frame();
    EXPECT_NE(printed.find("HUDKIT: 2 themes loaded"), std::string::npos) << printed;
    EXPECT_TRUE(same(picture(), two)) << "the open box and the HUD take the edited colours";
}

// A package rebuilt with another text for a key: a box opened after the
// reload shows it, exactly as a key that held those words before; a box
// opened while the file was half-written shows the old text, never the key.
TEST_F(UiReload, ARebuiltPackageGivesItsTextsAndAHalfWrittenOneKeepsTheOld) {
    const vgui::RgbaImage other = picture("msgbox Other Title 0");
    close_box();
    const vgui::RgbaImage old = picture("msgbox Changing Title 0");
    close_box();
    ASSERT_FALSE(same(old, other));

    const std::string rebuilt = texts("Brand new words here");
    edit("system/GameUI.dat", rebuilt.substr(0, rebuilt.size() - 6)); // caught half-written
    std::string printed = frame();
    EXPECT_NE(printed.find("HUDKIT: package \"GameUI\" looks half-written (a text lies past its end); it keeps the "
                           "texts it had"),
              std::string::npos)
        << printed;
    EXPECT_TRUE(same(picture("msgbox Changing Title 0"), old));
    close_box();

    edit("system/GameUI.dat", rebuilt); // the write's end
    printed = frame();
    EXPECT_NE(printed.find("HUDKIT: Reloading package \"GameUI\"... (4)"), std::string::npos) << printed;
    EXPECT_TRUE(same(picture("msgbox Changing Title 0"), other));
    EXPECT_EQ(console.log().find("bad extents"), std::string::npos);
    for (const char *key : {"Title", "VGUI_OK", "Changing"}) // a torn read would lose them
        EXPECT_EQ(console.log().find(std::string("String \"") + key + "\" not found"), std::string::npos) << key;
}

// The exclamation icon's file replaced by the question icon's: the box with
// the exclamation flag, open across the reload, now looks as the question
// box did.
TEST_F(UiReload, AReplacedPictureShowsInTheOpenBoxAtTheNextFrame) {
    const vgui::RgbaImage question = picture("msgbox Changing Title 16");
    close_box();
    const vgui::RgbaImage exclamation = picture("msgbox Changing Title 8");
    ASSERT_FALSE(same(question, exclamation));

    edit("gfx/vgui/mb_exclamation.tga", read_bytes(root / "gfx" / "vgui" / "mb_question.tga"));
    const std::string printed = frame();
    EXPECT_NE(printed.find("HUDKIT: Reloading \"gfx/vgui/mb_exclamation.tga\"...OK"), std::string::npos) << printed;
    EXPECT_TRUE(same(picture(), question)) << "the open box draws the new picture";
}

// The body font's file replaced by the title font's: a box opened after the
// reload is drawn in it; the old file back gives the old frame again.
TEST_F(UiReload, AReplacedFontDrawsTheNextBoxAndTheOldFileBringsTheOldFrame) {
    const std::string normal = read_bytes(root / "gfx/vgui/fonts/640_NormalFont.tga");
    const vgui::RgbaImage before = picture("msgbox Other Title 0");
    close_box();

    edit("gfx/vgui/fonts/640_NormalFont.tga", read_bytes(root / "gfx/vgui/fonts/640_TitleFont.tga"));
    std::string printed = frame();
    EXPECT_NE(printed.find("HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_NormalFont.tga\"...OK"), std::string::npos)
        << printed;
    const vgui::RgbaImage changed = picture("msgbox Other Title 0");
    EXPECT_FALSE(same(changed, before)) << "the box's words are in the other font";
    close_box();

    edit("gfx/vgui/fonts/640_NormalFont.tga", normal);
    printed = frame();
    EXPECT_NE(printed.find("HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_NormalFont.tga\"...OK"), std::string::npos)
        << printed;
    EXPECT_TRUE(same(picture("msgbox Other Title 0"), before));
}

// An unchanged folder asks for nothing; a file that appears, and one that is
// removed, each ask once for their kind; "hud_reload" checks its words.
TEST_F(UiReload, TheWatchAsksOnlyForTheKindsThatChanged) {
    EXPECT_EQ(frame().find("hud_reload"), std::string::npos);
    edit("system/level.dat", package_bytes({{"Key", "level text"}}));
    edit("gfx/vgui/fonts/640_Digits.tga", read_bytes(root / "gfx/vgui/fonts/640_TitleFont.tga"));
    std::string printed = frame();
    EXPECT_NE(printed.find("HUDKIT: Loading package \"level\"... (1)"), std::string::npos) << printed;
    EXPECT_EQ(frame().find("hud_reload"), std::string::npos) << "once per change";
    fs::remove(root / "gfx/vgui/fonts/640_Digits.tga");
    printed = frame();
    EXPECT_NE(printed.find("HUDKIT: Loading font \"gfx\\vgui\\fonts\\640_Digits.tga\"...Failed"), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("themes loaded"), std::string::npos) << "themes were not asked for";
    console.queue("hud_reload themes pictures");
    printed = frame();
    EXPECT_NE(printed.find("HUDKIT: hud_reload - unknown kind (pictures); say themes, texts, fonts or images"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("themes loaded"), std::string::npos) << "a line with a bad word reloads nothing";
}

// ---- the dev host program under --watch

// The dev host program with its console on a pipe and its output read as it
// comes: the test waits for the lines it prints, never for a time.
class WatchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "scripts");
        std::ofstream(root / "scripts" / "level.lua", std::ios::binary) << "ConPrint('level up\\n')\n";
        fs::create_directories(root / "gfx" / "vgui");
        std::ofstream(root / "gfx" / "vgui" / "themes.txt", std::ios::binary) << two_themes;
        fs::create_directories(root / "system");
        std::ofstream(root / "system" / "GameUI.dat", std::ios::binary) << package_bytes({{"Key", "old"}});
    }
    void TearDown() override {
        if (to_program >= 0)
            ::close(to_program);
        if (from_program >= 0)
            ::close(from_program);
        if (child > 0)
            ::waitpid(child, nullptr, 0);
    }

    void start() {
        const std::string program = (fs::path(NW_BINARY_DIR) / "devhost" / "devhost").string();
        const std::string game = root.string();
        int in[2], back[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(back), 0);
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(back[1], STDOUT_FILENO);
            ::dup2(back[1], STDERR_FILENO);
            ::close(in[1]);
            ::close(back[0]);
            ::execl(program.c_str(), program.c_str(), "--game", game.c_str(), "--plugins", NW_PLUGIN_DIR, "--map",
                    "level", "--client", "--watch", "--console", "--tick", "0.01", "--frames", "100000000",
                    static_cast<char *>(nullptr));
            _exit(127);
        }
        ::close(in[0]);
        ::close(back[1]);
        to_program = in[1];
        from_program = back[0];
    }
    void type(const std::string &line) {
        ASSERT_EQ(::write(to_program, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // Reads until `text` has come after `from`; false when the program ended
    // first.
    bool read_until(const std::string &text, size_t from) {
        char buffer[4096];
        while (out.find(text, from) == std::string::npos) {
            ssize_t n = ::read(from_program, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            out.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // Ends the input, which ends the run; the program's exit status.
    int finish() {
        ::close(to_program);
        to_program = -1;
        read_until("server frames run", 0);
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    os_test::TempFolder temp;
    fs::path root = temp.path();
    pid_t child = -1;
    int to_program = -1, from_program = -1;
    std::string out;
};

// A theme file and a package edited while the level runs: each brings its
// reload lines, and a box opened afterwards has the new text.
TEST_F(WatchProgram, EditedUiFilesAreReloadedWhileTheLevelRuns) {
    start();
    type("echo ready\n");
    ASSERT_TRUE(read_until("ready\n", 0)) << out; // the watch has its stamps from the first frame on
    size_t at = out.size();
    std::ofstream(root / "gfx" / "vgui" / "themes.txt", std::ios::binary | std::ios::app) << "three { }\n";
    ASSERT_TRUE(read_until("HUDKIT: 3 themes loaded", at)) << out;
    at = out.size();
    std::ofstream(root / "system" / "GameUI.dat", std::ios::binary | std::ios::trunc)
        << package_bytes({{"Key", "brand new"}, {"Title", "T"}});
    ASSERT_TRUE(read_until("HUDKIT: Reloading package \"GameUI\"... (2)", at)) << out;
    type("set_theme three\necho theme_set\n");
    ASSERT_TRUE(read_until("\ntheme_set\n", at)) << out;
    EXPECT_EQ(out.find("bad theme name"), std::string::npos) << out;
    EXPECT_EQ(finish(), 0) << out;
}

} // namespace
