// current_theme.cpp - the registered theme list, read by the panels.
#include "display/current_theme.h"

namespace hudkit {

namespace {

const ThemeList *registered = nullptr;

} // namespace

const Theme &current_theme() {
    static const Theme built_in = builtin_theme(0, "_default");
    return registered ? registered->current() : built_in;
}

void set_theme_list(const ThemeList *list) { registered = list; }

} // namespace hudkit
