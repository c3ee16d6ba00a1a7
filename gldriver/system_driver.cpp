// system_driver.cpp - the system library handle and the filling of the
// system entry table.
#include "system_driver.h"

#include "forward_table.h"
#include "os/module.h"
#include "os/system_dir.h"

#include <cstring>

extern "C" {
void *nightdrv_system_entries[nightdrv::forwarded_count] = {};
}

namespace nightdrv {

namespace {

// The Windows path buffer (MAX_PATH, terminator included). A system library
// path that does not fit makes the attach fail rather than load something
// else.
constexpr std::size_t system_path_capacity = 260;
constexpr char system_library_name[] = "opengl32.dll";

os::Module *system_library = nullptr;

// Writes "<system directory><separator>opengl32.dll" into `path`. False when
// the directory is unknown or the whole path does not fit.
bool system_library_path(char (&path)[system_path_capacity]) {
    const std::size_t dir_length = os::system_directory(path, system_path_capacity);
    if (dir_length == 0 || dir_length >= system_path_capacity)
        return false;
    const std::size_t name_size = sizeof system_library_name; // with terminator
    if (dir_length + 1 + name_size > system_path_capacity)
        return false;
    path[dir_length] = os::path_separator;
    std::memcpy(path + dir_length + 1, system_library_name, name_size);
    return true;
}

bool load_system_library() {
    char path[system_path_capacity];
    if (!system_library_path(path))
        return false;
    system_library = os::module_load(path);
    return system_library != nullptr;
}

bool look_up_entries() {
    for (std::size_t slot = 0; slot < forwarded_count; ++slot) {
        nightdrv_system_entries[slot] = os::module_symbol(system_library, forwarded_names[slot]);
        if (!nightdrv_system_entries[slot])
            return false;
    }
    return true;
}

} // namespace

BOOL LoadSystemDriver() {
    if (!system_library && !load_system_library())
        return FALSE;
    return look_up_entries() ? TRUE : FALSE;
}

void FreeSystemDriver() {
    if (!system_library)
        return;
    os::module_free(system_library);
    system_library = nullptr;
}

} // namespace nightdrv
