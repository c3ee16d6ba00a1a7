// api_examples.h - a short example of every function, method and class of
// the script API, for the reference's readers.
//
// The examples are written into docs/script-api.md and docs/nightwell-api.lua
// with the descriptions. The build's tests run each one as a level's script
// in the sample's courtyard world (its entities: the player "hero", the door
// "gate", the crate "crate", the dog "rex", the lights, the pool), through the
// shipped plug-in in the dev host: an example that raises an error, or whose
// assert fails, fails the build. So an example states its results in
// asserts, and must not fire a target whose use function it does not define.
#pragma once

#include <span>

namespace script_reference {

struct example {
    const char *name; // as in api_descriptions.h
    const char *code; // Lua lines, each ending in '\n'
};

std::span<const example> examples();

// The example of `name`, or null.
const char *find_example(const char *name);

} // namespace script_reference
