// fake_host.cpp - recording host slots for the library's tests.
#include "fake_host.h"

#include "interface/create_interface.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Plays the engine side for the tests. The slots are plain functions with no context argument, so
// they reach the test's object through this pointer, which the constructor sets. make_table()
// gathers them, connect() hands them to the library, and run() replays a registered command, whose
// words argc() and argv() serve while its handler runs. A FakeHost must be alive whenever a slot
// is called.
FakeHost *current = nullptr;

void print(const char *text) { current->console += text; }

// Text beyond 4095 characters is cut; vsnprintf still terminates the buffer.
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

float cvar(const char *name) {
    auto it = current->cvars.find(name);
    return it == current->cvars.end() ? 0.0f : it->second;
}

// A name registered twice is listed twice in `commands`, but only the later handler is kept.
void add_command(const char *name, void (*handler)()) {
    current->commands.emplace_back(name);
    current->handlers[name] = handler;
}

int32_t argc() { return static_cast<int32_t>(current->words.size()); }

// The pointer goes into `words`, so it lasts only until run() clears them.
const char *argv(int32_t i) {
    return i >= 0 && i < argc() ? current->words[static_cast<size_t>(i)].c_str() : "";
}

void client_cmd(const char *text) { current->client_commands += text; }
void server_cmd(const char *text) { current->server_commands += text; }
float get_time() { return current->time; }
void reset_mouse() { ++current->mouse_resets; }

void paint_background(int32_t extents[4]) {
    ++current->background_paints;
    for (int i = 0; i < 4; ++i)
        current->last_extents[i] = extents[i];
}

// An empty file still gives a block, one byte long with length 0, so callers can tell it from a
// missing file, which gives null.
void *load(const char *path, int32_t usage, int32_t *length_out) {
    current->requested.push_back(path);
    std::string name = path;
    std::replace(name.begin(), name.end(), '\\', '/');
    std::string bytes;
    if (auto it = current->files.find(name); it != current->files.end()) {
        bytes = it->second;
    } else {
        std::ifstream in(current->folder / name, std::ios::binary);
        // Without the empty check, an unset folder would let names resolve against the working
        // directory.
        if (current->folder.empty() || !in)
            return nullptr;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto *block = static_cast<char *>(std::malloc(bytes.size() + 1));
    std::memcpy(block, bytes.data(), bytes.size());
    // The extra zero byte lets the block be read as a C string; the reported length leaves it out.
    block[bytes.size()] = '\0';
    if (length_out)
        *length_out = static_cast<int32_t>(bytes.size());
    ++current->blocks_out;
    return block;
}

const char *game_dir() {
    // Kept in a member because the returned pointer must outlive this call.
    current->folder_text = current->folder.string();
    return current->folder_text.c_str();
}

void release(void *block) {
    --current->blocks_out;
    std::free(block);
}

} // namespace

FakeHost::FakeHost() { current = this; }

FakeHost::~FakeHost() {
    // A newer FakeHost may have taken over; its pointer must stay.
    if (current == this)
        current = nullptr;
}

bool FakeHost::run(const std::vector<std::string> &command_words) {
    // at() throws on an empty word list.
    auto it = handlers.find(command_words.at(0));
    if (it == handlers.end())
        return false;
    words = command_words;
    it->second();
    // Outside a running command argc() is 0 and argv() gives "".
    words.clear();
    return true;
}

hudkit_host_table FakeHost::make_table() const {
    // Slots not assigned below stay null.
    hudkit_host_table table{};
    table.size = sizeof(hudkit_host_table);
    table.con_print = print;
    table.con_dprintf = printf_like;
    table.con_printf = printf_like;
    table.host_keys_active = host_keys;
    table.get_root_panel = root_panel;
    table.get_screen_info = screen;
    table.get_cvar_float = cvar;
    table.add_command = add_command;
    table.cmd_argc = argc;
    table.cmd_argv = argv;
    table.client_cmd = client_cmd;
    table.server_cmd = server_cmd;
    table.get_time = get_time;
    table.reset_mouse = reset_mouse;
    table.viewport_paint_background = paint_background;
    table.load_file = load;
    table.get_game_dir = game_dir;
    table.free_file = release;
    return table;
}

bool FakeHost::connect() const {
    hudkit_host_table table = make_table();
    hudkit_ops ops{};
    ops.size = sizeof ops;
    // Success also requires the library to leave the size word at the full size of our struct.
    return hudkit::create_interface(HUDKIT_INTERFACE_VERSION, &ops, &table) == 1 &&
           ops.size == static_cast<intptr_t>(sizeof ops);
}
