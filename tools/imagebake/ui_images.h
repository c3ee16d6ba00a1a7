// ui_images.h - the pictures the UI library loads by name, each drawn here.
//
//   bttn_close, checkbox      white marks on transparency: the button or box
//                             draws them in its theme's text colour
//   mb_exclamation, mb_question, mb_information
//                             message-box icons in their own colours, drawn
//                             on a square of 32 design units
//   db_img1 .. db_img5        dashboard cells of 25 x 25 pixels: the source,
//                             a junction off and on, a target off and on
#pragma once

#include "vgui/rgba_image.h"

#include <span>
#include <string>

namespace imagebake {

struct UiImage {
    const char *name; // as the library names it: "gfx/vgui/<name>.tga"
    int wide, tall;
    vgui::RgbaImage (*draw)(int wide, int tall);
};

std::span<const UiImage> ui_images();

// "gfx/vgui/<name>.tga", the path below the game folder.
std::string ui_image_file_name(const UiImage &image);

} // namespace imagebake
