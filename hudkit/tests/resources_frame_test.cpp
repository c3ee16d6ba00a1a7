// The sample's fonts and pictures as the library loads them, painted into
// one frame and written to hudkit_resources_frame.png in the build folder, to
// look at: every font index with Latin and Cyrillic text, every picture by
// name through its handle.
#include "resources/font_list.h"
#include "resources/image_loader.h"

#include "interface/startup.h"
#include "viewport/viewport.h"

#include "fake_host.h"

#include "vgui/png_writer.h"
#include "vgui/software_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr const char *picture_names[] = {"bttn_close", "checkbox", "db_img1", "db_img2",  "db_img3",
                                         "db_img4",    "db_img5",  "mb_exclamation", "mb_question",
                                         "mb_information"};

// "Шрифт 0123456789 Font" in Windows-1251.
constexpr const char *sample_text = "\xD8\xF0\xE8\xF4\xF2 0123456789 Font";

struct Sheet : vgui::Panel {
    explicit Sheet(const std::vector<hudkit::ImageHandle *> &shown)
        : Panel(0, 0, 1024, 768), pictures(shown) {}

    void paintBackground() override {
        drawSetColor(40, 44, 52, 0);
        drawFilledRect(0, 0, getWide(), getTall());
        int y = 16;
        for (int index = 0; index < hudkit::font_count; ++index) {
            vgui::Font *font = hudkit::getFont(index);
            drawSetTextFont(font);
            drawSetTextColor(230, 230, 200, 0);
            drawSetTextPos(16, y);
            drawPrintText(sample_text, static_cast<int>(std::strlen(sample_text)));
            y += font->getTall() + 8;
        }
        int x = 16;
        for (hudkit::ImageHandle *picture : pictures) {
            drawSetColor(255, 255, 255, 0);
            drawSetTexture(picture->textureId());
            drawTexturedRect(x, y + 16, x + 80, y + 96);
            x += 96;
        }
    }

    std::vector<hudkit::ImageHandle *> pictures;
};

TEST(ResourcesFrame, SampleFontsAndPicturesDrawnThroughTheLibrary) {
    FakeHost host;
    host.folder = std::filesystem::path(NW_SOURCE_DIR) / "sample";
    host.width = 1024;
    host.height = 768;
    host.root.setSize(1024, 768);
    ASSERT_TRUE(host.connect());
    hudkit::init();
    for (int index = 1; index < hudkit::font_count; ++index)
        ASSERT_TRUE(hudkit::getFont(index)->isBitmapFont()) << index;

    std::vector<hudkit::ImageHandle *> pictures;
    for (const char *name : picture_names) {
        pictures.push_back(hudkit::LoadImage(name));
        ASSERT_NE(pictures.back(), nullptr) << name;
    }
    Sheet sheet(pictures);
    sheet.setParent(&host.root);
    vgui::SoftwareRenderer renderer(1024, 768);
    for (int frame = 0; frame < 2; ++frame) { // the first paint gives the pictures their ids
        renderer.clear(vgui::Color(0, 0, 0, 0));
        host.root.paintTree(renderer);
    }
    for (hudkit::ImageHandle *picture : pictures)
        EXPECT_NE(picture->textureId(), 0);
    std::string error;
    EXPECT_TRUE(vgui::write_png(renderer.frame(), NW_BINARY_DIR "/hudkit_resources_frame.png", &error)) << error;
    sheet.setParent(nullptr);
    delete hudkit::viewport(); // init built it over this test's root panel
}

} // namespace
