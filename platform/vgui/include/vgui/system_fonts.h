// system_fonts.h - finding an installed font file by family name.
#pragma once

#include "vgui/vgui_api.h"

#include <string>

namespace vgui {

enum class FontWeight { regular, bold };
enum class FontSlant { upright, italic };

// The file fontconfig picks for `family` ("Arial" gives Liberation Sans on a
// Debian system), or, when fontconfig finds nothing, the Liberation Sans file
// at its Debian path if that exists; "" when there is no font at all.
// On Windows: the installed face of that family and style (the Fonts folder),
// or else the kit's Liberation Sans in fonts/ beside the toolkit DLL.
VGUI_API std::string find_font_file(const char *family, FontWeight weight, FontSlant slant);

} // namespace vgui
