// renderer_menu.cpp - CHudkitMenu_Renderer.
#include "menus/renderer_menu.h"

#include "display/design_grid.h"

#include <cstring>

namespace hudkit {

namespace {

// Turns a table of console variables into grouped check boxes. The constructor walks the groups,
// creates a box for each option in a group's range and hands over the values it sends. Everything
// rests on order: box() finds an entry in the table by variable name and uses the same index into
// boxes_.
CHudkitMenu_Renderer *instance = nullptr;

constexpr const char *needs_restart = "Requires restart";

// The groups below pick their options by position, so adding or moving an entry means adjusting
// their ranges as well as option_count.
constexpr RendererOption options[CHudkitMenu_Renderer::option_count] = {
    {"Diffuse Bumpmapping", "r_bumpmap_diffuse", 1, 0, nullptr},
    {"Specular Bumpmapping", "r_bumpmap_specular", 1, 0, nullptr},
    {"Mirrors", "r_mirrors", 1, 0, nullptr},
    {"Shader scripts", "r_shaders", 1, 0, nullptr},
    {"Refractions", "r_refractions", 2, 0, "Only when Shader scripts are enabled"},
    {"Heat haze effects", "r_deform", 1, 0, nullptr},
    {"Detail textures", "r_detail_textures", 1, 0, nullptr},
    {"Volumetric fog", "r_volumetric_fog", 1, 0, nullptr},
    {"Software texture warp", "r_warp", 1, 0, nullptr},
    {"Allow post-process filters", "r_pp_filters", 1, 0, nullptr},
    {"Allow motion blur effects", "r_pp_motionblur", 1, 0, nullptr},
    {"Enable antialiasing shader", "r_pp_fsaa", 1, 0, nullptr},
    {"Compressed textures", "r_texture_compression", 1, 0, needs_restart},
    {"Hardware mip-mapping", "r_texture_automipmap", 1, 0, needs_restart},
    {"Anisotropic filtering (8x)", "r_texture_anisotropy", 8, 1, needs_restart},
};

// A group: its caption and design rectangle, and the options it holds.
struct Group {
    const char *caption;
    int x, y, wide, tall;
    int first, count;
};
// The ranges must follow one another without gap or overlap: 0 to 8, 9 to 11, 12 to 14. Heights
// must fit the boxes: nine end at 20 + 8 * 16 + 12 = 160 of 172, three at 64 of 76.
constexpr Group groups[] = {
    {"General Settings", 10, 30, 380, 172, 0, 9},
    {"Post-Process Filters", 10, 212, 380, 76, 9, 3},
    {"Advanced Settings", 10, 298, 380, 76, 12, 3},
};

// Boxes inside a group, in design units: x 10, the first at y 20, then
// every 16.
constexpr int box_x = 10, box_wide = 370, box_tall = 12, box_first_y = 20, box_step = 16;

} // namespace

CHudkitMenu_Renderer *renderer_menu() { return instance; }

// Returning a reference to the array, not a pointer, keeps its length in the type for callers.
const RendererOption (&renderer_options())[CHudkitMenu_Renderer::option_count] { return options; }

CHudkitMenu_Renderer::CHudkitMenu_Renderer(vgui::Panel *parent)
    : CHudkit_Window(parent, "Renderer Options", scale_x(120), scale_y(50), scale_x(400), scale_y(390)) {
    instance = this;
    setOpacity(0.0f);
    setVisible(false);
    for (const Group &g : groups) {
        auto set = std::make_unique<CHudkit_FieldSet>(g.caption, scale_x(g.x), scale_y(g.y), scale_x(g.wide),
                                                      scale_y(g.tall));
        set->setParent(this);
        for (int i = 0; i < g.count; ++i) {
            const RendererOption &o = options[g.first + i];
            auto box = std::make_unique<CHudkit_CheckBox>(o.caption, o.variable, scale_x(box_x),
                                                          scale_y(box_first_y + i * box_step), scale_x(box_wide),
                                                          scale_y(box_tall));
            box->setParent(set.get());
            // The box has already read its variable, but with its default values. setOffValue
            // decides the check mark again, so anisotropy at 1 with off value 1 starts unchecked.
            box->setOnValue(o.on_value);
            box->setOffValue(o.off_value);
            if (o.tooltip)
                box->setTooltip(o.tooltip, parent);
            boxes_.push_back(std::move(box));
        }
        // Moving the pointer leaves the field set itself in place, so the parent given to its
        // boxes stays valid.
        groups_.push_back(std::move(set));
    }
    changeColor();
}

CHudkitMenu_Renderer::~CHudkitMenu_Renderer() {
    if (instance == this)
        instance = nullptr;
}

// The match is exact and case-sensitive, and variable must not be null.
CHudkit_CheckBox *CHudkitMenu_Renderer::box(const char *variable) {
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (std::strcmp(renderer_options()[i].variable, variable) == 0)
            return boxes_[i].get();
    return nullptr;
}

} // namespace hudkit
