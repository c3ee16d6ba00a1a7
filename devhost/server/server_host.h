// server_host.h - the dev host's game server: it loads the scripting plug-in
// by file path, gives it the host function table and the globals record, and
// runs server frames at a fixed tick.
//
// Call order: load_plugin(), then start_level() per level, then run_frame()
// per frame. Console lines the plug-in queues run at the end of each frame;
// "disconnect" ends the level (as failed when a fatal VM error queued it).
#pragma once

#include "console.h"
#include "game_folder.h"
#include "mapscript.h"
#include "server/string_pool.h"

#include <cstdarg>
#include <filesystem>
#include <functional>
#include <string>

namespace os {
struct Module;
}

namespace devhost {

class World;

// The plug-in's exports, looked up by name as the engine does.
struct MapscriptExports {
    decltype(&VM_GiveFuncPtrs) give_func_ptrs = nullptr;
    decltype(&VM_LoadScript) load_script = nullptr;
    decltype(&VM_CallFunction) call_function = nullptr;
    decltype(&VM_Execute) execute = nullptr;
    decltype(&VM_Think) think = nullptr;
};

// ended: "disconnect" ended the level; failed: its script did not load, or a
// fatal VM error ended it.
enum class LevelState { none, running, ended, failed };

class ServerHost {
public:
    // While on, a fatal script error is reported as ever but does not end
    // the level: a mod maker at work fixes the script and reloads it.
    void set_keep_running(bool on) { keep_running_ = on; }
    ServerHost(Console &console, const GameFolder &game);
    ~ServerHost();
    ServerHost(const ServerHost &) = delete;
    ServerHost &operator=(const ServerHost &) = delete;

    // Loads the plug-in and hands it the table; false with a console message
    // when the library or one of its exports is missing.
    bool load_plugin(const std::filesystem::path &library);

    // Loads the level's script ("map <name>"); false (state failed, after a
    // console message) when it did not load. Then tells the level-start
    // listener (the client, which loads the level's texts).
    bool start_level(const std::string &map);
    void on_level_start(std::function<void(const std::string &map)> listener) { level_started_ = std::move(listener); }

    // Whether the game folder holds the script VM_LoadScript reads for a map:
    // "scripts/<map>", with ".lua" added when the name has no extension.
    bool script_exists(const std::string &map) const;

    // Advances time by `tick` seconds, lets the VM think and runs the queue.
    void run_frame(float tick);

    LevelState level_state() const { return level_; }
    ms_globals &globals() { return globals_; }
    ms_host_table &table() { return table_; }
    const MapscriptExports &vm() const { return vm_; }
    // VM_Execute, and after a VM error a line that says whether the code did
    // not compile or raised the error while it ran: the plug-in's messages
    // read the same for both.
    void execute_code(int32_t entity_index, const std::string &code);
    os::Module *module() const { return module_; } // the plug-in, for exports looked up elsewhere
    void set_world(World *world) { world_ = world; } // the entities saved games carry; may stay null
    World *world() const { return world_; }
    Console &console() { return console_; }
    const GameFolder &game() const { return game_; }
    StringPool &strings() { return strings_; }
    const std::string &map_name() const { return map_; }

    // What the plug-in prints and queues, through the table's slots. A fatal
    // VM error is the error line followed at once by "disconnect".
    void plugin_print(const char *fmt, va_list args) __attribute__((format(printf, 2, 0)));
    void plugin_command(const char *line);

    // The server the host functions of the table serve (they are plain C
    // functions and cannot carry a pointer of their own).
    static ServerHost *current();

private:
    void fill_table();
    void register_commands();
    void end_level(); // as "disconnect" does

    Console &console_;
    const GameFolder &game_;
    std::function<void(const std::string &)> level_started_;
    StringPool strings_;
    ms_globals globals_{};
    ms_host_table table_{};
    os::Module *module_ = nullptr;
    MapscriptExports vm_;
    LevelState level_ = LevelState::none;
    bool vm_error_printed_last_ = false;
    size_t vm_errors_printed_ = 0;
    bool fatal_error_ = false; // a fatal VM error asked to end the level
    bool keep_running_ = false;
    std::string map_;
    World *world_ = nullptr;
};

} // namespace devhost
