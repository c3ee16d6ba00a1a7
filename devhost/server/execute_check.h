// execute_check.h - whether a piece of code given to VM_Execute compiles.
//
// The plug-in reports a failing VM_Execute with the same two messages for a
// syntax error and for an error the code raised while it ran; the host
// compiles the code again with its own Lua, in a scratch state, to say which
// it was. Nothing of the code runs here.
#pragma once

#include <string_view>

namespace devhost {

bool code_compiles(std::string_view code);

} // namespace devhost
