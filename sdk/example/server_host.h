/*
 * server_host.h - the game server's side of the example: mapscript loaded,
 * given its 41-word host table and the globals record, a level script run
 * for some server frames.
 */
#ifndef EXAMPLE_SERVER_HOST_H
#define EXAMPLE_SERVER_HOST_H

/* Loads the plug-in at library_path, runs scripts/<script> of the game
 * folder for frames frames of 0.1 s and prints what happens. 0 when it ran,
 * 1 (after a message on stderr) when the plug-in or the script failed. */
int run_server(const char *library_path, const char *script, int frames);

#endif /* EXAMPLE_SERVER_HOST_H */
