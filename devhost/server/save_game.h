// save_game.h - the dev host's "save" and "load" console commands: a saved
// game holds the level's map, the host time, the world and the scripting
// VM's pending work (delayed firings, timers, game flags).
//
// Saving asks the VM through its save exports in the expected order (begin,
// every element of every kind, end). The world is the one the server was
// given (ServerHost::set_world); without one only the script's state travels.
// Loading first checks the whole file, then starts the level's script, then
// puts back the world and the time and only then restores the VM's elements:
// loading a script drops pending work, and the restored firings look their
// activators up among the world's entities. Elements are restored newest-last, so each list comes back in the
// order it was saved and ties run in the same order as before.
//
// Save names are plain names ("quick", "level2_start"): the file is
// <game folder>/save/<name>.sav. A name with a path in it is refused, since
// scripts can queue console commands too.
#pragma once

#include <string>

namespace devhost {

class ServerHost;

// Adds "save <name>", "load <name>" and "quickload2" (loads the newest
// saved game) to the server's console.
void register_save_commands(ServerHost &server);

// The commands' work. False after a console message saying why; a refused
// load leaves the running level, time, world and VM state as they were.
bool save_game(ServerHost &server, const std::string &name);
bool load_game(ServerHost &server, const std::string &name);
// Loads the save written last; false, saying so, when there is none.
bool load_newest_game(ServerHost &server);

} // namespace devhost
