// debug_vm.h - what the VM tells the script debugger, and asks of it.
//
// The debugger has no thread. The VM polls it at every VM_Think and before a
// script loads (poll); a client's requests are served there, and inside the
// paused call while a script stands at a breakpoint. With the port closed
// every entry here returns at once: no hook is set, no error handler is
// added, nothing is copied. With the port open and no client attached, a
// script's load keeps its text and gives included code lines of its own;
// still no hook is set.
//
// Call order: poll() from VM_Think and VM_LoadScript; script_loaded() after
// a script compiled, before its main body runs; script_print() for every
// line a script prints to the console; shutdown() when the library unloads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct lua_State;

namespace mapscript::debug {

class Listener;

// Opens or closes the listener as ms_debug_port says, takes a new client,
// serves the attached one. Never blocks.
void poll();

// From an entry's message handler (added while a client asked to stop on
// script errors, or while a loaded script's included code has lines of its
// own: vm_guard_set_debug_errors), the error value at index 1 and the stack
// as it was where it was raised: stops there when the client asked for it,
// and gives an error message its #include line back.
void on_error(lua_State *L);

// The error message at `index` of L with every line of included code that
// has lines of its own put back to its #include line, so that a message
// reads the same with and without a debugger; anything else is left alone.
void mend_message(lua_State *L, int index);

// `chunk_name` is Lua's name of the script ("@courtyard"), `path` its file
// in the game folder ("scripts/courtyard.lua"), `source` the file's text,
// `preprocessed` the text that was compiled to `chunk` (the lines the
// breakpoints are checked against). True when the script is to load
// `relined` instead of `chunk`: with a debugger listening, included code
// gets lines of its own (debug_include_lines.h).
bool script_loaded(const char *chunk_name, const char *path, const char *source, const char *preprocessed,
                   const char *chunk, size_t size, std::string &relined);

// The line of the script itself that line `line` of the function from
// `source` (Lua's chunk name) stands on: the #include line for included
// code, else `line`. For messages, which keep the lines they always had.
int shown_line(const char *source, int line);

// One line the script printed: an output event for the client.
void script_print(const char *text);

// Says goodbye to the client and closes the port.
void shutdown();

// Tests hand in listeners of their own (in-process transports); null puts
// the socket listener back. Takes effect at the next opening of the port.
using listener_opener = std::unique_ptr<Listener> (*)(uint16_t port, std::string &error);
void set_listener_opener(listener_opener open);

} // namespace mapscript::debug
