// game_files.cpp - temporary game folder and its host slots.
#include "game_files.h"

#include "client/token_parser.h"
#include "os/tests/temp_folder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Serves files from a temporary folder through plain host functions. Those functions receive no
// object, so they reach the live GameFiles through this pointer, which the constructor sets. One
// must therefore exist whenever a slot is called.
GameFiles *current = nullptr;

const char *game_dir() { return current->root_text.c_str(); }

const char *level_name() { return current->level.c_str(); }

void *load_file(const char *path, int32_t, int32_t *length_out) {
    std::ifstream in(current->root / path, std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The extra byte holds a terminator that the reported length leaves out: a 3-byte file gets a
    // 4-byte block and length 3. An empty file still returns a block, unlike a missing one.
    auto *block = static_cast<char *>(std::malloc(bytes.size() + 1));
    std::memcpy(block, bytes.data(), bytes.size());
    block[bytes.size()] = '\0';
    if (length_out)
        *length_out = static_cast<int32_t>(bytes.size());
    ++current->loads;
    return block;
}

void free_file(void *data) {
    ++current->frees;
    std::free(data);
}

} // namespace

GameFiles::GameFiles() {
    root = os_test::make_unique_folder("hudkit-game");
    root_text = root.string();
    current = this;
}

GameFiles::~GameFiles() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root, ignored);
    if (current == this)
        current = nullptr;
}

void GameFiles::write(const std::string &relative, std::string_view bytes) const {
    std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written before a
    // later load_file opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void GameFiles::add_slots(hudkit_host_table &table) const {
    table.get_game_dir = game_dir;
    table.get_level_name = level_name;
    table.load_file = load_file;
    table.free_file = free_file;
    table.parse_token = devhost::parse_token;
}
