// server_world.cpp - wiring the world into a server.
#include "server/server_world.h"

#include "server/level_loader.h"
#include "server/world_commands.h"
#include "server/world_slots.h"

namespace devhost {

// Lends a server one world for this object's lifetime: construction wires the world and its target
// firing into the server, destruction withdraws the world pointer.
ServerWorld::ServerWorld(ServerHost &server)
    : server_(server), world_(server.strings(), server.globals().max_entities), firing_(world_, server.console()) {
    install_world_slots(server_.table(), world_, firing_, server_.console());
    // Null until load_plugin() has looked up the exports; that call then passes the table itself,
    // with the slots installed above already in it.
    if (server_.vm().give_func_ptrs)
        server_.vm().give_func_ptrs(&server_.table(), &server_.globals());
    firing_.set_script_runner([this](int32_t index, const std::string &code) {
        server_.execute_code(index, code);
    });
    server_.set_world(&world_);
    register_world_commands(server_.console(), world_, firing_);
}

ServerWorld::~ServerWorld() {
    // A different world set since then stays in place.
    if (server_.world() == &world_)
        server_.set_world(nullptr);
}

bool ServerWorld::load(const std::string &map) { return load_level(world_, server_.game(), map, server_.console()); }

} // namespace devhost
