// save_game.cpp - the "save" and "load" console commands of the dev host.
#include "server/save_game.h"

#include "server/save_file.h"
#include "server/server_host.h"
#include "server/world_snapshot.h"

#include "os/module.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace devhost {

namespace {

namespace fs = std::filesystem;

// Longest save name: a file name, not a path.
constexpr size_t max_save_name = 64;
// Larger files are refused unread: a level's state is a few kilobytes.
constexpr std::uintmax_t max_save_size = 64u << 20;

// The scripting library's save and restore exports, looked up by name.
struct SaveExports {
    decltype(&VM_Save_Begin) save_begin = nullptr;
    decltype(&VM_Save_Element) save_element = nullptr;
    decltype(&VM_Save_End) save_end = nullptr;
    decltype(&VM_Restore_Begin) restore_begin = nullptr;
    decltype(&VM_Restore_Element) restore_element = nullptr;
    decltype(&VM_Restore_End) restore_end = nullptr;
};

template <typename Fn>
bool find(os::Module *module, const char *name, Fn &slot) {
    slot = module ? reinterpret_cast<Fn>(os::module_symbol(module, name)) : nullptr;
    return slot != nullptr;
}

bool find_save_exports(ServerHost &server, SaveExports &vm) {
    os::Module *m = server.module();
    bool found = find(m, "VM_Save_Begin", vm.save_begin) && find(m, "VM_Save_Element", vm.save_element) &&
                 find(m, "VM_Save_End", vm.save_end) && find(m, "VM_Restore_Begin", vm.restore_begin) &&
                 find(m, "VM_Restore_Element", vm.restore_element) && find(m, "VM_Restore_End", vm.restore_end);
    if (!found)
        server.console().print("devhost: the scripting library has no save and restore exports\n");
    return found;
}

bool plain_name(const std::string &name) {
    if (name.empty() || name.size() > max_save_name)
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The folder of the saves, below the game folder.
const std::string save_folder = "save";

// The game-folder name of a save, or empty (after a message) for a refused
// name.
std::string save_path(ServerHost &server, const char *command, const std::string &name) {
    if (plain_name(name))
        return save_folder + "/" + name + ".sav";
    server.console().printf("%s: \"%s\" is not a save name (letters, digits, '_' and '-' only)\n", command,
                            name.c_str());
    return {};
}

// ---- collecting and writing

template <typename Element>
std::vector<Element> saved_elements(const SaveExports &vm, int32_t kind, int32_t count) {
    std::vector<Element> elements;
    for (int32_t i = 0; i < count; ++i) {
        Element element{};
        if (vm.save_element(kind, i, &element))
            elements.push_back(element);
    }
    return elements;
}

SavedGame collect(ServerHost &server, const SaveExports &vm) {
    SavedGame game;
    game.map = server.map_name();
    game.time = server.globals().time;
    if (server.world())
        game.world = encode_world(*server.world());
    int32_t delayed = 0, timers = 0, flags = 0;
    vm.save_begin(&delayed, &timers, &flags);
    game.delayed_fires = saved_elements<vm_delayed_fire_element>(vm, VM_ELEMENT_DELAYED_FIRE, delayed);
    game.timers = saved_elements<vm_timer_element>(vm, VM_ELEMENT_TIMER, timers);
    game.flags = saved_elements<vm_flag_element>(vm, VM_ELEMENT_FLAG, flags);
    vm.save_end();
    return game;
}

// Writes beside the target and renames over it, so a failed write never
// leaves half a save where a good one was; a failed one leaves no partial
// file either. The save folder must lie inside the game folder (it may be a
// link that a modification shipped).
bool write_file(const GameFolder &game, const std::string &relative, const std::string &bytes, std::string &why) {
    std::error_code error;
    fs::create_directories(game.resolve(save_folder), error);
    const std::string partial = relative + ".partial";
    std::FILE *out = game.has(save_folder, true) ? game.create(partial) : nullptr;
    if (!out) {
        why = "cannot write " + game.resolve(partial).string();
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written)
        why = "cannot write " + game.resolve(partial).string();
    else if (!game.rename(partial, relative))
        why = "cannot rename to " + game.resolve(relative).string();
    else
        return true;
    fs::remove(game.resolve(partial), error);
    return false;
}

// ---- reading and restoring

bool read_file(const GameFolder &game, const std::string &relative, std::string &bytes, std::string &why) {
    std::FILE *in = game.open(relative);
    if (!in) {
        why = "no saved game " + game.resolve(relative).string();
        return false;
    }
    long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
    if (size < 0 || static_cast<std::uintmax_t>(size) > max_save_size || std::fseek(in, 0, SEEK_SET) != 0) {
        std::fclose(in);
        why = size < 0 ? "cannot read " + game.resolve(relative).string() : "file too large";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    const bool read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    if (!read) {
        why = "cannot read " + game.resolve(relative).string();
        return false;
    }
    return true;
}

// Replays each kind from its oldest element to its newest: every restored
// element goes to the head of its list, so this rebuilds the saved order.
template <typename Element>
void restore_elements(const SaveExports &vm, int32_t kind, const std::vector<Element> &elements) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        vm.restore_element(kind, &*it);
}

// The saved world, checked against the server's; an empty snapshot when the
// game was saved without one (the running world is then left alone).
bool decode_saved_world(ServerHost &server, const SavedGame &game, WorldSnapshot &snapshot, std::string &why) {
    if (game.world.empty())
        return true;
    if (!server.world()) {
        why = "the saved game has a world and this server has none";
        return false;
    }
    return decode_world(game.world, server.world()->capacity(), snapshot, why);
}

// The script first (loading it drops pending work and runs its main body),
// then the world as it was saved, the clock, and the VM's pending work last,
// since restored firings look their activators up among the entities.
void apply(ServerHost &server, const SaveExports &vm, const SavedGame &game, const WorldSnapshot &world) {
    server.start_level(game.map);
    if (!game.world.empty())
        apply_world(*server.world(), world);
    server.globals().time = game.time;
    vm.restore_begin();
    restore_elements(vm, VM_ELEMENT_DELAYED_FIRE, game.delayed_fires);
    restore_elements(vm, VM_ELEMENT_TIMER, game.timers);
    restore_elements(vm, VM_ELEMENT_FLAG, game.flags);
    vm.restore_end();
}

} // namespace

bool save_game(ServerHost &server, const std::string &name) {
    Console &console = server.console();
    const std::string path = save_path(server, "save", name);
    SaveExports vm;
    if (path.empty() || !find_save_exports(server, vm))
        return false;
    if (server.level_state() != LevelState::running) {
        console.print("save: no level is running\n");
        return false;
    }
    SavedGame game = collect(server, vm);
    std::string why = saved_game_problem(game);
    if (why.empty() && server.world())
        why = world_problem(*server.world());
    if (!why.empty()) {
        console.printf("save: %s: %s; not saved\n", name.c_str(), why.c_str());
        return false;
    }
    if (!write_file(server.game(), path, encode_save(game), why)) {
        console.printf("save: %s\n", why.c_str());
        return false;
    }
    console.printf("save: saved %s (%zu delayed firings, %zu timers, %zu flags)\n", name.c_str(),
                   game.delayed_fires.size(), game.timers.size(), game.flags.size());
    return true;
}

bool load_game(ServerHost &server, const std::string &name) {
    Console &console = server.console();
    const std::string path = save_path(server, "load", name);
    SaveExports vm;
    if (path.empty() || !find_save_exports(server, vm))
        return false;
    std::string bytes, why;
    SavedGame game;
    WorldSnapshot world;
    if (!read_file(server.game(), path, bytes, why) || !decode_save(bytes, game, why) ||
        !decode_saved_world(server, game, world, why)) {
        console.printf("load: %s: %s; nothing was changed\n", name.c_str(), why.c_str());
        return false;
    }
    if (text_bytes(world) > server.strings().room()) {
        console.printf("load: %s: the string pool has no room for the saved texts; nothing was changed\n",
                       name.c_str());
        return false;
    }
    if (!server.script_exists(game.map)) {
        console.printf("load: %s: the script of map \"%s\" is missing; nothing was changed\n", name.c_str(),
                       game.map.c_str());
        return false;
    }
    apply(server, vm, game, world);
    console.printf("load: loaded %s (map %s, time %.2f)\n", name.c_str(), game.map.c_str(),
                   static_cast<double>(game.time));
    return true;
}

// The save name of the newest <game>/save/<name>.sav (latest write time;
// of equal times the greatest name), or "" when there is none. Files whose
// names load would refuse are passed over.
std::string newest_save_name(ServerHost &server) {
    std::error_code error;
    if (!server.game().has(save_folder, true))
        return {};
    const fs::path folder = server.game().resolve(save_folder);
    std::string newest;
    fs::file_time_type newest_time{};
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".sav")
            continue;
        const std::string name = entry.path().stem().string();
        const fs::file_time_type time = entry.last_write_time(error);
        if (error || !plain_name(name))
            continue;
        if (newest.empty() || time > newest_time || (time == newest_time && name > newest)) {
            newest = name;
            newest_time = time;
        }
    }
    return newest;
}

bool load_newest_game(ServerHost &server) {
    const std::string name = newest_save_name(server);
    if (name.empty()) {
        server.console().print("quickload2: no saved game to load\n");
        return false;
    }
    return load_game(server, name);
}

void register_save_commands(ServerHost &server) {
    server.console().add_command("save", [&server](const std::vector<std::string> &words) {
        if (words.size() != 2)
            server.console().print("usage: save <name>\n");
        else
            save_game(server, words[1]);
    },
        "save <name>: saves the game to <game>/save/<name>.sav");
    server.console().add_command("load", [&server](const std::vector<std::string> &words) {
        if (words.size() != 2)
            server.console().print("usage: load <name>\n");
        else
            load_game(server, words[1]);
    },
        "load <name>: loads <game>/save/<name>.sav");
    // The UI library's load confirmation answers Yes with this line.
    server.console().add_command("quickload2", [&server](const std::vector<std::string> &) { load_newest_game(server); },
        "quickload2: loads the newest save");
}

} // namespace devhost
