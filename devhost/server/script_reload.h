// script_reload.h - reloading the level's script while the level runs: the
// "reload" console command and the watch behind --watch.
//
// A reload first compiles the script on a scratch Lua state of the host's
// own; only when that succeeds is the script loaded into the VM, so a script
// that does not compile leaves the old one running and the console says why.
// The VM keeps its game flags and globals across the load; timers and
// delayed firings start afresh from the new main body, and the world's
// entities stay as they are. A level that has ended is started again.
//
// The watch notes the modification times of the script and of every file it
// includes (as found by the last compile, missing ones too) and reloads when
// one changes. After a failed compile the files of the last good one stay
// watched as well, so a deleted file that comes back is noticed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace devhost {

class ServerHost;

class ScriptReload {
public:
    // Registers the "reload" command with the server's console.
    explicit ScriptReload(ServerHost &server);

    // Reloads the running map's script; false (with the reason on the
    // console) when it did not compile or there is no map.
    bool reload();

    // Reloads when the script or an included file changed since the last
    // look. The first call only takes the files' times.
    void watch();

private:
    // Compiles the map's script; fills `files` with the script and its
    // includes, or `cause` with why it failed.
    bool trial_compile(const std::string &map, std::vector<std::filesystem::path> &files, std::string &cause);
    // Watches `files` (from a compile that succeeded or not) from now on.
    void note_times(const std::vector<std::filesystem::path> &files, bool compiled);
    bool times_changed() const;

    ServerHost &server_;
    std::map<std::filesystem::path, std::filesystem::file_time_type> times_;
    std::vector<std::filesystem::path> last_good_; // files of the last compile that succeeded
    bool watching_ = false;
};

} // namespace devhost
