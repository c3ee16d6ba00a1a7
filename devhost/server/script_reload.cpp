// script_reload.cpp - trial compile, reload and the file watch.
#include "server/script_reload.h"

#include "hostlua.h"
#include "server/server_host.h"

#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace devhost {

namespace {

namespace fs = std::filesystem;

// What the trial compile's #include hook reads from and what it opened.
const GameFolder *trial_game = nullptr;
std::vector<fs::path> *trial_files = nullptr;

// Notes every file the script asks for, also one that is missing: the watch
// must see it come back.
void note_file(const GameFolder &game, const std::string &relative, std::vector<fs::path> &files) {
    fs::path path = game.resolve(relative);
    if (!path.empty())
        files.push_back(std::move(path));
}

void *trial_open(const char *name, int32_t *length) {
    std::string relative = "scripts/" + std::string(name ? name : "");
    if (trial_files)
        note_file(*trial_game, relative, *trial_files);
    return trial_game->load_file(relative, length);
}

void trial_close(void *buffer) { GameFolder::free_file(buffer); }

// "scripts/<map>", ".lua" added when the name has no extension.
std::string script_path(const std::string &map) {
    std::string relative = "scripts/" + map;
    if (!fs::path(map).has_extension())
        relative += ".lua";
    return relative;
}

// The host library calls the top-level text "script" in its causes, at the
// start and after "included from".
std::string named_cause(std::string_view cause, const std::string &map) {
    constexpr std::string_view top = "script:";
    constexpr std::string_view from_top = "(included from script:";
    std::string named(cause);
    if (named.starts_with(top))
        named.replace(0, top.size(), map + ":");
    if (size_t from = named.find(from_top); from != std::string::npos)
        named.replace(from, from_top.size(), "(included from " + map + ":");
    return named;
}

// A Lua state for one trial, closed at the end.
class ScratchState {
public:
    ScratchState() : L_(luaL_newstate()) {}
    ~ScratchState() {
        if (L_)
            lua_close(L_);
    }
    ScratchState(const ScratchState &) = delete;
    ScratchState &operator=(const ScratchState &) = delete;
    lua_State *get() const { return L_; }

private:
    lua_State *L_;
};

} // namespace

ScriptReload::ScriptReload(ServerHost &server) : server_(server) {
    server_.console().add_command("reload", [this](const auto &) { reload(); },
        "reload: loads the level's script again, game flags kept\n"
        "A script that does not compile leaves the old one running and says why.");
}

bool ScriptReload::trial_compile(const std::string &map, std::vector<fs::path> &files, std::string &cause) {
    const GameFolder &game = server_.game();
    std::string relative = script_path(map);
    note_file(game, relative, files);
    int32_t length = 0;
    char *text = static_cast<char *>(game.load_file(relative, &length));
    if (!text) {
        cause = "cannot read " + relative;
        return false;
    }
    ScratchState state;
    lua_State *L = state.get();
    char *preprocessed = nullptr;
    char *chunk = nullptr;
    bool compiled = false;
    if (L) {
        trial_game = &game;
        trial_files = &files;
        lua_setfileiofn(trial_open, trial_close);
        lua_preprocessor_define(L, "SERVERDLL", "");
        compiled = lua_preprocessor(L, text, &preprocessed) == 0 && preprocessed &&
                   lua_compile(L, preprocessed, &chunk, 1) > 0;
        cause = compiled ? "" : named_cause(lua_preprocessor_error(L), map);
        trial_files = nullptr;
    } else {
        cause = "out of memory";
    }
    lua_free(preprocessed);
    lua_free(chunk);
    GameFolder::free_file(text);
    return compiled;
}

bool ScriptReload::reload() {
    const std::string map = server_.map_name();
    Console &console = server_.console();
    if (map.empty() || !server_.vm().load_script) {
        console.print("reload: no level is loaded\n");
        return false;
    }
    std::vector<fs::path> files;
    std::string cause;
    bool compiled = trial_compile(map, files, cause);
    note_times(files, compiled);
    if (!compiled) {
        console.printf("reload: %s: %s; the old script keeps running\n", map.c_str(), cause.c_str());
        return false;
    }
    console.printf("reload: %s\n", map.c_str());
    if (server_.level_state() != LevelState::running)
        return server_.start_level(map);
    return server_.vm().load_script(map.c_str()) != 0;
}

void ScriptReload::watch() {
    if (!watching_) {
        watching_ = true;
        std::vector<fs::path> files;
        std::string cause;
        bool compiled = trial_compile(server_.map_name(), files, cause);
        note_times(files, compiled);
        return;
    }
    if (times_changed())
        reload();
}

void ScriptReload::note_times(const std::vector<fs::path> &files, bool compiled) {
    if (compiled)
        last_good_ = files;
    times_.clear();
    // After a failure the files of the last good load stay watched too: one
    // that was deleted and is restored brings the script back.
    std::vector<fs::path> watched = files;
    if (!compiled)
        watched.insert(watched.end(), last_good_.begin(), last_good_.end());
    for (const fs::path &file : watched) {
        std::error_code error; // a missing file reads as the earliest time
        times_[file] = fs::last_write_time(file, error);
    }
}

bool ScriptReload::times_changed() const {
    for (const auto &[file, time] : times_) {
        std::error_code error;
        if (fs::last_write_time(file, error) != time)
            return true;
    }
    return false;
}

} // namespace devhost
