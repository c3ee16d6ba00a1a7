// server_host.cpp - the dev host's game server and the host function table
// it gives the scripting plug-in.
#include "server/server_host.h"

#include "server/execute_check.h"
#include "server/legend_command.h"
#include "server/profile_command.h"
#include "server/script_help_command.h"
#include "server/level_loader.h"
#include "server/save_game.h"

#include "numbers.h"
#include "path_text.h"
#include "os/module.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace devhost {

namespace {

ServerHost *active_server = nullptr;

// ---- host functions of the table; each serves active_server

void host_con_printf(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    active_server->plugin_print(fmt, args);
    va_end(args);
}

void host_server_command(const char *line) { active_server->plugin_command(line); }

void *host_load_file(const char *path, int32_t *length) {
    if (!path)
        return nullptr;
    return active_server->game().load_file(path, length);
}

void host_free_file(void *buffer) { GameFolder::free_file(buffer); }

// A text the pool cannot take was reported by the pool; the plug-in gets the
// empty text, the only handle there is to give.
ms_string_handle host_alloc_string(const char *text) {
    return active_server->strings().alloc(text ? text : "").value_or(0);
}

ms_cvar *host_cvar_get(const char *name) {
    return name ? active_server->console().cvar_find(name) : nullptr;
}

void host_cvar_register(ms_cvar *cvar) { active_server->console().cvar_register(cvar); }

void host_center_print_all(const char *text) {
    active_server->console().printf("[center] %s\n", text ? text : "");
}

// Looks one of the plug-in's exports up by name, as the engine does; a
// missing one is reported on the console.
template <typename Fn>
bool find_export(os::Module *module, const char *name, Fn &slot, Console &console) {
    slot = reinterpret_cast<Fn>(os::module_symbol(module, name));
    if (!slot)
        console.printf("devhost: the scripting library lacks %s\n", name);
    return slot != nullptr;
}

// The plug-in's format for every VM error it reports.
constexpr std::string_view vm_error_prefix = "*** VM ERROR: ";

// Frame tick the engine's globals start from: the first frame sees time 1.0,
// like a server that has just spawned its level.
constexpr float level_start_time = 1.0f;

} // namespace

ServerHost *ServerHost::current() { return active_server; }

ServerHost::ServerHost(Console &console, const GameFolder &game) : console_(console), game_(game) {
    active_server = this;
    globals_.string_base = strings_.base();
    globals_.max_clients = 1;
    globals_.max_entities = 1024;
    strings_.set_full_handler([this](size_t length) {
        console_.printf("devhost: the string pool is full; a text of %zu characters was not stored\n", length);
    });
    fill_table();
    register_commands();
    // A developer wants the chain of calls behind a script error.
    console_.cvar_set("ms_traceback", "1");
    // The scripting library's budgets, at its own defaults, so that they can
    // be typed or --exec'd before and between levels; the library reads the
    // records in place, so a typed value counts from the next call into the
    // script.
    console_.cvar_set("ms_script_budget_ms", "5000");
    console_.cvar_set("ms_script_memory_mb", "256");
}

ServerHost::~ServerHost() {
    os::module_free(module_);
    if (active_server == this)
        active_server = nullptr;
}

void ServerHost::fill_table() {
    table_.table_size = sizeof(ms_host_table);
    table_.con_printf = host_con_printf;
    table_.center_print_all = host_center_print_all;
    table_.cvar_get = host_cvar_get;
    table_.cvar_register = host_cvar_register;
    table_.load_file = host_load_file;
    table_.free_file = host_free_file;
    table_.server_command = host_server_command;
    table_.alloc_string = host_alloc_string;
}

void ServerHost::register_commands() {
    register_save_commands(*this);
    register_legend_command(*this);
    register_script_help_command(console_);
    register_profile_command(console_);
    console_.add_command("disconnect", [this](const auto &) { end_level(); },
        "disconnect: ends the level");
    console_.add_command("map", [this](const auto &words) {
        if (words.size() < 2)
            console_.print("usage: map <script name>\n");
        else
            start_level(words[1]);
    },
        "map <script name>: loads a level (its entities, then its script)");
    console_.add_command("call", [this](const auto &words) {
        if (words.size() < 2 || !vm_.call_function)
            console_.print("usage: call <script function>\n");
        else
            vm_.call_function(words[1].c_str());
    },
        "call <function>: calls a global function of the level's script");
    console_.add_command("execute", [this](const auto &words) {
        int32_t index = 0;
        bool numbered = words.size() >= 2 && parse_int32(words[1], index);
        if (words.size() >= 2 && !numbered)
            console_.printf("execute: \"%s\" is not an entity index\n", words[1].c_str());
        if (words.size() < 3 || !numbered || !vm_.execute)
            console_.print("usage: execute <entity index> <code>\n");
        else
            execute_code(index, words[2]);
    },
        "execute <entity index> <code>: runs a piece of script code\n"
        "With an index above 0, `this` is that entity while it runs. Quote the code:\n"
        "execute 0 \"ConPrint('hi')\"");
    // Runs a file of console lines from the game folder before anything
    // queued after it, as the engine's exec does; its lines have the origin
    // of the line that ran the exec.
    console_.add_command("exec", [this](const auto &words) {
        if (words.size() >= 2 && !console_.may_exec(words[1]))
            return;
        int32_t length = 0;
        void *text = words.size() >= 2 ? game_.load_file(words[1], &length) : nullptr;
        if (!text) {
            console_.printf("exec: cannot read %s\n", words.size() >= 2 ? words[1].c_str() : "(no file)");
            return;
        }
        console_.insert_exec(words[1], std::string_view(static_cast<const char *>(text), static_cast<size_t>(length)));
        GameFolder::free_file(text);
    },
        "exec <file>: runs a file of console lines from the game folder");
    console_.add_command("echo", [this](const auto &words) {
        for (size_t i = 1; i < words.size(); ++i)
            console_.printf("%s%s", i > 1 ? " " : "", words[i].c_str());
        console_.print("\n");
    },
        "echo <text>: prints the text");
}

void ServerHost::end_level() {
    if (level_ != LevelState::running)
        return;
    console_.print(fatal_error_ ? "devhost: level ended by a VM error\n" : "devhost: level ended\n");
    level_ = fatal_error_ ? LevelState::failed : LevelState::ended;
}

bool ServerHost::load_plugin(const std::filesystem::path &library) {
    const std::string file = path_text(library);
    module_ = os::module_load(file.c_str());
    if (!module_) {
        console_.printf("devhost: cannot load %s: %s\n", file.c_str(), os::module_error());
        return false;
    }
    bool found = find_export(module_, "VM_GiveFuncPtrs", vm_.give_func_ptrs, console_) &&
                 find_export(module_, "VM_LoadScript", vm_.load_script, console_) &&
                 find_export(module_, "VM_CallFunction", vm_.call_function, console_) &&
                 find_export(module_, "VM_Execute", vm_.execute, console_) &&
                 find_export(module_, "VM_Think", vm_.think, console_);
    if (!found)
        return false;
    if (!vm_.give_func_ptrs(&table_, &globals_)) {
        console_.print("devhost: the scripting library refused the host table\n");
        return false;
    }
    return true;
}

bool ServerHost::start_level(const std::string &map) {
    if (!vm_.load_script)
        return false;
    map_ = map;
    fatal_error_ = false;
    // The script's main body looks for the level's entities: spawn them first.
    if (world_)
        load_level(*world_, game_, map, console_);
    globals_.time = level_start_time;
    globals_.mapname = strings_.alloc(map).value_or(0);
    level_ = LevelState::running;
    console_.printf("devhost: map %s\n", map.c_str());
    if (level_started_)
        level_started_(map);
    if (!vm_.load_script(map.c_str())) {
        if (script_exists(map))
            console_.printf("devhost: the script of map %s did not load\n", map.c_str());
        else
            console_.printf("devhost: no script for map %s\n", map.c_str());
        level_ = LevelState::failed;
        return false;
    }
    return true;
}

bool ServerHost::script_exists(const std::string &map) const {
    std::string relative = "scripts/" + map;
    if (!std::filesystem::path(map).has_extension())
        relative += ".lua";
    return game_.has(relative);
}

void ServerHost::plugin_print(const char *fmt, va_list args) {
    vm_error_printed_last_ = fmt && std::string_view(fmt).starts_with(vm_error_prefix);
    vm_errors_printed_ += vm_error_printed_last_ ? 1 : 0;
    console_.vprintf(fmt, args);
}

void ServerHost::plugin_command(const char *line) {
    if (!line)
        return;
    bool ends_level = vm_error_printed_last_ && std::string_view(line).starts_with("disconnect");
    vm_error_printed_last_ = false;
    if (ends_level && keep_running_) {
        console_.print("devhost: the level goes on after the script error (--keep-running)\n");
        return;
    }
    if (ends_level)
        fatal_error_ = true;
    // What the plug-in sends is the modification's: its scripts run it.
    if (!console_.queue(line, LineOrigin::modification) && ends_level)
        end_level(); // a script that filled the queue still ends the game with its error
}

void ServerHost::execute_code(int32_t entity_index, const std::string &code) {
    if (!vm_.execute)
        return;
    const size_t errors_before = vm_errors_printed_;
    vm_.execute(entity_index, code.c_str());
    if (vm_errors_printed_ == errors_before)
        return;
    console_.print(code_compiles(code) ? "devhost: execute: the code compiled; the error above came while it ran\n"
                                       : "devhost: execute: the code did not compile; the error above says where\n");
}

void ServerHost::run_frame(float tick) {
    globals_.frame_time = tick;
    globals_.time += tick;
    if (vm_.think)
        vm_.think();
    console_.run_queue();
}

} // namespace devhost
