// legend_command.cpp - the "legend" console command.
#include "server/legend_command.h"

#include "server/server_host.h"

#include "os/module.h"

namespace devhost {

// The command keeps a reference to the server, so the server must outlive every run of it.
void register_legend_command(ServerHost &server) {
    server.console().add_command("legend", [&server](const std::vector<std::string> &) {
        // Looked up anew on each run, so no pointer is kept from an earlier module; with no module
        // loaded the lookup is skipped.
        auto legend = server.module()
                          ? reinterpret_cast<decltype(&VM_Legend)>(os::module_symbol(server.module(), "VM_Legend"))
                          : nullptr;
        if (!legend) {
            server.console().print("legend: the scripting library has no VM_Legend\n");
            return;
        }
        legend();
    },
        "legend: opens the game flags dialog (it needs a display)");
}

} // namespace devhost
