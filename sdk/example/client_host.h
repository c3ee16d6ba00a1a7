/*
 * client_host.h - the game client's side of the example: hudkit loaded,
 * the two tables swapped through CreateInterface, and the client's calls
 * made in the engine's order.
 */
#ifndef EXAMPLE_CLIENT_HOST_H
#define EXAMPLE_CLIENT_HOST_H

/* Loads the plug-in at library_path, hands it its host table, runs init
 * for the level, some frames and HUD changes, and prints what happens.
 * 0 when it ran, 1 (after a message on stderr) when it did not load or
 * refused the tables. */
int run_client(const char *library_path, const char *level);

#endif /* EXAMPLE_CLIENT_HOST_H */
