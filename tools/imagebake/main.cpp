// main.cpp - imagebake: writes the pictures the UI library loads by name into
// a game folder, as TGA files.
//
//   imagebake --out <game folder> [--image <name>=<picture.png>]... [--preview <file.png>]
//   imagebake --list
//
// Writes <game folder>/gfx/vgui/<name>.tga, 32-bit run-length encoded, alpha
// as opacity: each picture drawn as the sample's is (imagebake --out sample
// bakes the sample's own files), or from the PNG file --image names for it.
// --preview also writes every picture side by side over a checkerboard,
// enlarged, to look at. --list names the pictures and the sizes the UI draws
// them at. Nothing is written without --out.
#include "png_picture.h"
#include "ui_images.h"

#include "output_file.h"

#include "vgui/png_writer.h"
#include "vgui/tga.h"
#include "nw_version.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>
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

struct Options {
    std::filesystem::path out;
    std::string preview;
    bool list = false;
    std::map<std::string, std::string> pictures; // image name -> PNG file
};

void usage() {
    std::fputs("usage: imagebake --out <game folder> [--image <name>=<picture.png>]... [--preview <file.png>]\n"
               "       imagebake --list\n"
               "  writes the UI's pictures into <game folder>/gfx/vgui/<name>.tga: the sample's drawings,\n"
               "  or your PNG pictures for the names you give (--list names them)\n",
               stderr);
}

const imagebake::UiImage *find_image(const std::string &name) {
    for (const imagebake::UiImage &image : imagebake::ui_images())
        if (name == image.name)
            return &image;
    return nullptr;
}

// "--image <name>=<file>"; false after a message.
bool take_picture(const std::string &value, Options &options) {
    const size_t equals = value.find('=');
    const std::string name = value.substr(0, equals);
    if (equals == std::string::npos || equals + 1 == value.size()) {
        std::fprintf(stderr, "imagebake: --image takes <name>=<picture.png>, not \"%s\"\n", value.c_str());
        return false;
    }
    if (!find_image(name)) {
        std::fprintf(stderr, "imagebake: the UI loads no picture named \"%s\" (imagebake --list names them)\n",
                     name.c_str());
        return false;
    }
    options.pictures[name] = value.substr(equals + 1);
    return true;
}

// False (after a message) on a bad command line.
bool parse_options(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--list") {
            options.list = true;
            continue;
        }
        if (!option.starts_with("--")) {
            std::fprintf(stderr, "imagebake: unknown argument %s\n", option.c_str());
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "imagebake: %s needs a value\n", option.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--out") {
            options.out = value;
        } else if (option == "--preview") {
            options.preview = value;
        } else if (option == "--image") {
            if (!take_picture(value, options))
                return false;
        } else {
            std::fprintf(stderr, "imagebake: unknown option %s\n", option.c_str());
            return false;
        }
    }
    if (!options.list && options.out.empty()) {
        std::fputs("imagebake: no output folder: name one with --out\n", stderr);
        return false;
    }
    return true;
}

// The picture for `image`: the mod maker's PNG, or the sample's drawing.
std::optional<vgui::RgbaImage> picture_for(const imagebake::UiImage &image, const Options &options) {
    auto given = options.pictures.find(image.name);
    if (given == options.pictures.end())
        return image.draw(image.wide, image.tall);
    std::string error;
    std::optional<vgui::RgbaImage> picture = imagebake::read_png_picture(given->second, error);
    if (!picture) {
        std::fprintf(stderr, "imagebake: cannot use %s for %s: %s\n", given->second.c_str(), image.name,
                     error.c_str());
        return std::nullopt;
    }
    if (picture->width != image.wide || picture->height != image.tall)
        std::fprintf(stderr, "imagebake: note: %s is %d x %d; the sample's %s is %d x %d\n",
                     given->second.c_str(), picture->width, picture->height, image.name, image.wide, image.tall);
    return picture;
}

bool write_preview(const std::string &path, const std::vector<vgui::RgbaImage> &pictures) {
    int wide = preview_gap, tall = 0;
    for (const vgui::RgbaImage &picture : pictures) {
        wide += picture.width * preview_zoom + preview_gap;
        tall = std::max(tall, picture.height * preview_zoom);
    }
    vgui::RgbaImage sheet(wide, tall + 2 * preview_gap);
    for (size_t i = 0; i < sheet.pixels.size(); i += 4)
        sheet.pixels[i] = sheet.pixels[i + 1] = sheet.pixels[i + 2] = sheet.pixels[i + 3] = 255;
    int left = preview_gap;
    for (const vgui::RgbaImage &picture : pictures) {
        for (int y = 0; y < picture.height * preview_zoom; ++y)
            for (int x = 0; x < picture.width * preview_zoom; ++x)
                put_over_checker(sheet, left + x, preview_gap + y, picture.at(x / preview_zoom, y / preview_zoom));
        left += picture.width * preview_zoom + preview_gap;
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
    Options options;
    if (!parse_options(argc, argv, options)) {
        usage();
        return 2;
    }
    if (options.list) {
        for (const imagebake::UiImage &image : imagebake::ui_images())
            std::printf("%-16s %2d x %2d  %s\n", image.name, image.wide, image.tall,
                        imagebake::ui_image_file_name(image).c_str());
        if (options.out.empty())
            return 0;
    }
    // Every picture is read before anything is written, so a bad PNG leaves
    // the folder as it was.
    std::vector<vgui::RgbaImage> pictures;
    for (const imagebake::UiImage &image : imagebake::ui_images()) {
        std::optional<vgui::RgbaImage> picture = picture_for(image, options);
        if (!picture)
            return 1;
        pictures.push_back(std::move(*picture));
    }
    size_t at = 0;
    for (const imagebake::UiImage &image : imagebake::ui_images()) {
        const vgui::RgbaImage &picture = pictures[at++];
        auto bytes = vgui::encode_tga(picture, vgui::TgaEncoding::run_length);
        std::filesystem::path path = options.out / imagebake::ui_image_file_name(image);
        if (!tools::write_output_file(path, bytes)) {
            std::fprintf(stderr, "imagebake: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("imagebake: %s (%d x %d, %zu bytes)\n", path.string().c_str(), picture.width, picture.height, bytes.size());
    }
    return options.preview.empty() || write_preview(options.preview, pictures) ? 0 : 1;
}
