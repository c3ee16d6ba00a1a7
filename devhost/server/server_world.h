// server_world.h - hands a server its world: the world's slots in the server's
// host table, fire_targets running use functions through VM_Execute, and the
// server's saved games carrying the world's entities.
//
// Call order: construct after the ServerHost (before or after load_plugin:
// a plug-in already loaded is given the table again); ServerHost::start_level
// then spawns each level's entities before the script's main body runs. The
// ServerWorld must outlive the server's frames.
#pragma once

#include "server/server_host.h"
#include "server/target_firing.h"
#include "server/world.h"

#include <string>

namespace devhost {

class ServerWorld {
public:
    explicit ServerWorld(ServerHost &server);
    ~ServerWorld();
    ServerWorld(const ServerWorld &) = delete;
    ServerWorld &operator=(const ServerWorld &) = delete;

    // Empties the world and spawns <game>/maps/<map>.ent; false (after a
    // console message) when the level has no file.
    bool load(const std::string &map);

    World &world() { return world_; }

private:
    ServerHost &server_;
    World world_;
    TargetFiring firing_;
};

} // namespace devhost
