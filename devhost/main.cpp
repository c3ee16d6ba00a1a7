// main.cpp - the dev host: a stand-in for the game engine that loads the
// kit's plug-ins by file path and drives them as the engine would.
//
//   devhost [--game <folder>] [--map <script>] [--frames <n>] [--tick <s>]
//           [--plugins <folder>] [--exec "<console line>"]... [--quiet]
//           [--client] [--width <px>] [--height <px>] [--png <file>]
//           [--shots <folder>] [--watch] [--debug-port <n>] [--debug-wait]
//           [--console] [--keep-running]
//           [--profile <file>] [--window] [--still]
//
// It loads the scripting plug-in, starts the map, queues the --exec lines,
// runs the server frames and stops early when the level ends. With --client
// (or --png) it also loads the UI plug-in, runs client frames beside the
// server's and, with --png, writes the last frame to a PNG file. The client's
// console command "screenshot <name>" writes <folder>/<name>.png at any
// moment (--shots, the current folder by default); "pause" freezes the
// server while the client keeps drawing; every "map" runs the UI's init
// again for the new level.
// With --watch the frames run in real time and the level's script is
// reloaded whenever it or a file it includes changes; the level then goes on
// after it ended, waiting for a fix. The console command "reload" does the
// same once. With the client, --watch also has the UI library read its
// themes, string packages, fonts and images again when they change
// (client/ui_watch.h).
// --debug-port sets ms_debug_port before the first load, so the scripting
// plug-in listens for a script debugger there, and runs the frames in real
// time. --debug-wait loads the level only once a debugger client has sent
// configurationDone: until then the host calls VM_Think at every tick (the
// plug-in serves the client there) and reads ms_debug_configured, the
// console variable the plug-in registers and sets to 1 at that point.
//
// The operator's console reads standard input when both it and standard
// output are a terminal (a test or a pipeline that captures the output gets
// none), or with --console; its lines run at the next frame. It changes
// neither the frames' pace nor their number: with --watch or --debug-port
// the frames run in real time, and "quit" or the end of the input ends the
// run. --keep-running keeps the level going after a script error (the error
// and its stack are printed as ever).
//
// --window shows the client's frames in a window as they are painted, the
// frames in real time, and feeds the window's keys and mouse to the client;
// closing the window ends the run. Without --frames it runs until then.
// --still holds the client's stand-in view of the world still, so that a
// frame depends on the input and the UI alone (the window's test compares
// frames made at different moments).
//
// --profile <file> runs "profile start <file>" before the level loads: the
// script profiler records from the script's main body on and, when the dev
// host ends, writes <file>.txt, .json and .svg.
//
// Exit status: 0 when the level ran (all its frames, or until it ended
// itself); 1 when it did not: its script did not load, a fatal VM error
// ended it, a plug-in did not load or the PNG was not written; 2 for a bad
// command line.
#include "client/client_host.h"
#include "client/ui_watch.h"
#include "console.h"
#include "console_input.h"
#include "game_folder.h"
#include "numbers.h"
#include "path_text.h"
#include "server/profile_command.h"
#include "server/script_reload.h"
#include "server/server_host.h"
#include "server/server_world.h"
#include "window/window_session.h"
#include "nw_version.h"
#include "os/console_stream.h"
#include "os/module_path.h"
#include "os/self_path.h"
#include "os/stdout_bytes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    std::string game = "sample";
    std::string map = "courtyard";
    std::string plugins; // empty: the plug-in folder beside the program's own folder
    int32_t frames = 100;
    float tick = 0.1f;
    std::vector<std::string> exec;
    bool quiet = false;
    bool client = false;
    bool watch = false;
    int32_t debug_port = -1; // -1: ms_debug_port left alone
    std::string profile;     // --profile's file; empty: no profile
    bool debug_wait = false;
    bool console = false;
    bool keep_running = false;
    bool window = false;
    bool still = false;
    bool frames_given = false;
    int32_t width = 640, height = 480;
    std::string png;
    std::string shots = ".";
};

// The plug-ins sit in "plugins" beside the folder of the program, in the
// build tree (devhost/devhost, plugins/) as in an unpacked kit (bin/devhost,
// plugins/), so neither needs a path built in; or in the program's own
// folder, where a Windows kit keeps them, as the system loader finds the
// libraries a program imports only there.
std::string default_plugin_folder() {
    std::filesystem::path folder = devhost::text_path(os::own_executable_path()).parent_path();
    std::error_code error;
    if (std::filesystem::exists(folder / (std::string("mapscript") + os::module_suffix), error))
        return devhost::path_text(folder);
    return devhost::path_text(folder.parent_path() / "plugins");
}

// Largest screen side the client accepts.
constexpr int max_screen_side = 8192;

constexpr int max_port = 65535;

constexpr int standard_input = 0;
constexpr int standard_output = 1;

// A plug-in of the folder by its name, as this system names a library file.
std::filesystem::path plugin_file(const std::string &folder, const char *name) {
    return devhost::text_path(folder) / (std::string(name) + os::module_suffix);
}

// Calls VM_Think at every tick until the debugger client is configured: the
// plug-in serves the client inside VM_Think and sets ms_debug_configured.
void wait_for_debugger(devhost::ServerHost &server, devhost::Console &console, float tick) {
    console.printf("devhost: waiting for a debugger to attach\n");
    while (console.cvar_float("ms_debug_configured") <= 0.0f) {
        if (server.vm().think)
            server.vm().think();
        std::this_thread::sleep_for(std::chrono::duration<float>(tick));
    }
}

void usage() {
    std::fputs("usage: devhost [--game <folder>] [--map <script>] [--frames <n>] [--tick <seconds>]\n"
               "               [--plugins <folder>] [--exec \"<console line>\"]... [--quiet]\n"
               "               [--client] [--width <px>] [--height <px>] [--png <file>]\n"
               "               [--shots <folder>] [--watch] [--debug-port <n>] [--debug-wait]\n"
               "               [--console] [--keep-running]\n"
               "               [--profile <file>] [--window] [--still]\n",
               stderr);
}

// Parses the command line; false (after a message) on a bad option.
bool parse_options(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        bool has_value = i + 1 < argc;
        if (option == "--quiet") {
            options.quiet = true;
        } else if (option == "--client") {
            options.client = true;
        } else if (option == "--watch") {
            options.watch = true;
        } else if (option == "--debug-wait") {
            options.debug_wait = true;
        } else if (option == "--console") {
            options.console = true;
        } else if (option == "--keep-running") {
            options.keep_running = true;
        } else if (option == "--window") {
            options.window = options.client = true;
        } else if (option == "--still") {
            options.still = true;
        } else if (!has_value) {
            std::fprintf(stderr, "devhost: %s needs a value\n", option.c_str());
            return false;
        } else if (option == "--game") {
            options.game = argv[++i];
        } else if (option == "--map") {
            options.map = argv[++i];
        } else if (option == "--plugins") {
            options.plugins = argv[++i];
        } else if (option == "--exec") {
            options.exec.emplace_back(argv[++i]);
        } else if (option == "--profile") {
            options.profile = argv[++i];
        } else if (option == "--frames" || option == "--width" || option == "--height") {
            int32_t &n = option == "--frames" ? options.frames : option == "--width" ? options.width : options.height;
            options.frames_given = options.frames_given || option == "--frames";
            if (!devhost::parse_int32(argv[++i], n)) {
                std::fprintf(stderr, "devhost: %s takes a whole number, not \"%s\"\n", option.c_str(), argv[i]);
                return false;
            }
        } else if (option == "--debug-port") {
            if (!devhost::parse_int32(argv[++i], options.debug_port) || options.debug_port < 0 ||
                options.debug_port > max_port) {
                std::fprintf(stderr, "devhost: --debug-port takes a port number 0 to %d, not \"%s\"\n", max_port, argv[i]);
                return false;
            }
        } else if (option == "--png") {
            options.png = argv[++i];
            options.client = true;
        } else if (option == "--shots") {
            options.shots = argv[++i];
            options.client = true;
        } else if (option == "--tick") {
            if (devhost::parse_floats(argv[++i], &options.tick, 1) != devhost::NumberText::ok) {
                std::fprintf(stderr, "devhost: --tick takes a number of seconds, not \"%s\"\n", argv[i]);
                return false;
            }
        } else {
            std::fprintf(stderr, "devhost: unknown option %s\n", option.c_str());
            return false;
        }
    }
    if (options.debug_wait && options.debug_port <= 0) {
        std::fputs("devhost: --debug-wait needs --debug-port\n", stderr);
        return false;
    }
    if (options.frames < 0 || !(options.tick > 0.0f)) {
        std::fputs("devhost: --frames must be 0 or more and --tick above 0\n", stderr);
        return false;
    }
    if (options.width < 1 || options.width > max_screen_side || options.height < 1 ||
        options.height > max_screen_side) {
        std::fprintf(stderr, "devhost: --width and --height must be 1 to %d\n", max_screen_side);
        return false;
    }
    if (options.window && !options.frames_given)
        options.frames = INT32_MAX; // until the window is closed
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // The console reads the same on every system, "\n" for "\n": runs are
    // compared byte for byte.
    os::stdout_bytes();
    if (nw_version_requested(argc, argv, "devhost"))
        return 0;
    Options options;
    if (!parse_options(argc, argv, options)) {
        usage();
        return 2;
    }
    if (options.plugins.empty())
        options.plugins = default_plugin_folder();
    devhost::Console console;
    console.set_echo(!options.quiet);
    devhost::GameFolder game(options.game);
    game.on_refusal([&console](const std::string &message) { console.print(message); });
    devhost::ServerHost server(console, game);
    devhost::ServerWorld world(server);
    devhost::ScriptReload reload(server);
    server.set_keep_running(options.keep_running);
    std::unique_ptr<devhost::ConsoleInput> input;
    if (options.console || (os::is_terminal(standard_input) && os::is_terminal(standard_output)))
        input = std::make_unique<devhost::ConsoleInput>(console, standard_input, os::is_terminal(standard_input));
    if (options.debug_port >= 0)
        console.cvar_set("ms_debug_port", std::to_string(options.debug_port));
    bool real_time = options.watch || options.debug_port > 0 || options.window;
    if (!server.load_plugin(plugin_file(options.plugins, "mapscript")))
        return 1;
    std::unique_ptr<devhost::ClientHost> client;
    if (options.client) {
        client = std::make_unique<devhost::ClientHost>(
            console, game,
            devhost::ClientOptions{options.width, options.height, "maps/" + options.map + ".bsp", options.shots,
                                   options.still});
        if (!client->load_plugin(plugin_file(options.plugins, "hudkit")))
            return 1;
    }
    std::unique_ptr<devhost::UiWatch> ui_watch;
    if (client && options.watch)
        ui_watch = std::make_unique<devhost::UiWatch>(console, game);
    std::unique_ptr<devhost::WindowSession> window;
    if (options.window && !(window = devhost::WindowSession::open(*client, console)))
        return 1;
    if (options.debug_wait)
        wait_for_debugger(server, console, options.tick);
    if (!options.profile.empty()) // before the level, so that its script's main body is in the profile
        console.execute(devhost::profile_start_line(options.profile));
    server.start_level(options.map); // when the script does not load, the level state says so
    if (client) // the first level's texts were loaded with the library
        server.on_level_start([&client](const std::string &map) { client->change_level("maps/" + map + ".bsp"); });
    for (const std::string &line : options.exec)
        console.queue(line, devhost::LineOrigin::operator_input);
    console.run_queue();
    int frame = 0;
    // With a console the operator may load another level after one ended.
    bool waits = options.watch || input || window;
    for (; frame < options.frames && (waits || server.level_state() == devhost::LevelState::running) &&
           !(input && input->quit_requested()) && !(window && window->closed());
         ++frame) {
        std::chrono::duration<float> pace(real_time ? options.tick : 0.0f);
        if (window)
            window->wait(pace, input.get()); // the window's input and typed lines, for this frame
        else if (input)
            input->serve(pace); // typed lines are queued for this frame
        else if (real_time)
            std::this_thread::sleep_for(pace);
        if (options.watch) {
            reload.watch();
            if (ui_watch)
                ui_watch->watch();
            console.run_queue();
        }
        if (client && client->paused())
            console.run_queue(); // the server's clock and scripts stand still
        else if (server.level_state() == devhost::LevelState::running)
            server.run_frame(options.tick);
        else if (input)
            console.run_queue(); // no level runs: typed lines still do
        if (client)
            client->run_frame(options.tick);
        if (window)
            window->present();
    }
    console.printf("devhost: %d server frames run, time %.2f\n", frame, server.globals().time);
    if (!options.png.empty() && !client->write_png(options.png))
        return 1;
    return server.level_state() == devhost::LevelState::failed ? 1 : 0;
}
