/*
 * example_host.c - a stand-in game server and client in C that load the
 * kit's plug-ins and hand them their tables, as the engine's DLLs do:
 *
 *   example-host <game folder> <mapscript library> [<hudkit library>]
 *
 * The server runs scripts/example.lua of the game folder for 12 frames of
 * 0.1 s; the client (when its library is named) loads the level "example"'s
 * texts and runs some frames. Both take their files, and the server its
 * strings, from corekit's heap, which the program links against (its
 * import library on Windows). Exit status 0 when both ran, 1 when one
 * failed (the reason on stderr), 2 for a wrong command line.
 */
#include "client_host.h"
#include "game_files.h"
#include "server_host.h"

#include <stdio.h>

#define SERVER_FRAMES 12
#define EXAMPLE_SCRIPT "example"

int main(int argc, char **argv) {
    int status;
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: example-host <game folder> <mapscript library> [<hudkit library>]\n");
        return 2;
    }
    game_files_set_folder(argv[1]);
    status = run_server(argv[2], EXAMPLE_SCRIPT, SERVER_FRAMES);
    if (status == 0 && argc == 4)
        status = run_client(argv[3], EXAMPLE_SCRIPT);
    return status;
}
