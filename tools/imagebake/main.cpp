// main.cpp - imagebake: draws the pictures the UI library loads by name into
// a game folder, as TGA files.
//
//   imagebake [--out <game folder>] [--preview <file.png>]
//
// Writes <game folder>/gfx/vgui/<name>.tga (default folder: sample), 32-bit
// run-length encoded, alpha as opacity. --preview also writes every picture
// side by side over a checkerboard, enlarged, to look at.
#include "ui_images.h"

#include "output_file.h"

#include "vgui/png_writer.h"
#include "vgui/tga.h"
#include "nw_version.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int preview_zoom = 3;
constexpr int preview_gap = 8;

// Pixel (x, y) of `image` composited over a grey checkerboard.
void put_over_checker(vgui::RgbaImage &sheet, int x, int y, const uint8_t *px) {
    const int checker = ((x / 8 + y / 8) % 2) ? 90 : 150;
    uint8_t *out = sheet.at(x, y);
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<uint8_t>((px[i] * px[3] + checker * (255 - px[3])) / 255);
    out[3] = 255;
}

bool write_preview(const std::string &path) {
    int wide = preview_gap, tall = 0;
    for (const imagebake::UiImage &image : imagebake::ui_images()) {
        wide += image.wide * preview_zoom + preview_gap;
        tall = std::max(tall, image.tall * preview_zoom);
    }
    vgui::RgbaImage sheet(wide, tall + 2 * preview_gap);
    for (size_t i = 0; i < sheet.pixels.size(); i += 4)
        sheet.pixels[i] = sheet.pixels[i + 1] = sheet.pixels[i + 2] = sheet.pixels[i + 3] = 255;
    int left = preview_gap;
    for (const imagebake::UiImage &image : imagebake::ui_images()) {
        vgui::RgbaImage picture = image.draw(image.wide, image.tall);
        for (int y = 0; y < picture.height * preview_zoom; ++y)
            for (int x = 0; x < picture.width * preview_zoom; ++x)
                put_over_checker(sheet, left + x, preview_gap + y, picture.at(x / preview_zoom, y / preview_zoom));
        left += image.wide * preview_zoom + preview_gap;
    }
    std::string error;
    if (vgui::write_png(sheet, path, &error))
        return true;
    std::fprintf(stderr, "imagebake: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (nw_version_requested(argc, argv, "imagebake"))
        return 0;
    std::filesystem::path game = "sample";
    std::string preview;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--out" && i + 1 < argc) {
            game = argv[++i];
        } else if (option == "--preview" && i + 1 < argc) {
            preview = argv[++i];
        } else {
            std::fputs("usage: imagebake [--out <game folder>] [--preview <file.png>]\n", stderr);
            return 2;
        }
    }
    for (const imagebake::UiImage &image : imagebake::ui_images()) {
        auto bytes = vgui::encode_tga(image.draw(image.wide, image.tall), vgui::TgaEncoding::run_length);
        std::filesystem::path path = game / imagebake::ui_image_file_name(image);
        if (!tools::write_output_file(path, bytes)) {
            std::fprintf(stderr, "imagebake: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("imagebake: %s (%d x %d, %zu bytes)\n", path.c_str(), image.wide, image.tall, bytes.size());
    }
    return preview.empty() || write_preview(preview) ? 0 : 1;
}
