// vm_traceback.h - the error handler that adds the call stack to a message.
#pragma once

struct lua_State;

// A lua_CFunction for the errfunc slot of lua_pcall. A text (or number)
// error value gets "\nstack traceback:" and one line per frame appended:
//   "\n\tintro:12: in function 'open_door'"
// Any other error value, nil included, is handed on unchanged, so the report
// says what it always says for it.
int vm_traceback_handler(lua_State *L);
