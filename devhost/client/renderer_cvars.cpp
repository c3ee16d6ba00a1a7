// renderer_cvars.cpp - the renderer's variables and their start values.
#include "client/renderer_cvars.h"

namespace devhost {

namespace {

struct RendererCvar {
    const char *name;
    const char *value;
};

// Start values of a fresh install: the cheap effects on, the costly ones
// (fog, motion blur, the antialiasing shader) off.
constexpr RendererCvar renderer_cvars[] = {
    {"r_bumpmap_diffuse", "1"},   {"r_bumpmap_specular", "1"},    {"r_mirrors", "1"},
    {"r_shaders", "1"},           {"r_refractions", "2"},         {"r_deform", "1"},
    {"r_detail_textures", "1"},   {"r_volumetric_fog", "0"},      {"r_warp", "1"},
    {"r_pp_filters", "1"},        {"r_pp_motionblur", "0"},       {"r_pp_fsaa", "0"},
    {"r_texture_compression", "1"}, {"r_texture_automipmap", "1"}, {"r_texture_anisotropy", "8"},
};

} // namespace

void register_renderer_cvars(Console &console) {
    for (const RendererCvar &cvar : renderer_cvars)
        if (!console.cvar_find(cvar.name))
            console.cvar_set(cvar.name, cvar.value);
}

} // namespace devhost
