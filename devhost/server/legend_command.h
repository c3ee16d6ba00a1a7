// legend_command.h - the dev host's "legend" console command: opens the
// scripting plug-in's game flags dialog (VM_Legend) and waits until it is
// closed. Without a display the plug-in prints why and the game goes on.
#pragma once

namespace devhost {

class ServerHost;

void register_legend_command(ServerHost &server);

} // namespace devhost
