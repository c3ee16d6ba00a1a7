// fake_host.cpp - recording host slots for the library's tests.
#include "fake_host.h"

#include <cstdarg>
#include <cstdio>

namespace {

FakeHost *current = nullptr;

void print(const char *text) { current->console += text; }

void printf_like(const char *fmt, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    current->console += buffer;
}

int32_t host_keys() { return current->keys_active; }

hudkit_panel *root_panel() { return &current->root; }

void screen(screen_info *info) {
    ++current->screen_info_calls;
    current->screen_info_size_seen = info->size;
    info->width = current->width;
    info->height = current->height;
}

} // namespace

FakeHost::FakeHost() { current = this; }

FakeHost::~FakeHost() {
    if (current == this)
        current = nullptr;
}

hudkit_host_table FakeHost::make_table() const {
    hudkit_host_table table{};
    table.size = sizeof(hudkit_host_table);
    table.con_print = print;
    table.con_dprintf = printf_like;
    table.con_printf = printf_like;
    table.host_keys_active = host_keys;
    table.get_root_panel = root_panel;
    table.get_screen_info = screen;
    return table;
}
