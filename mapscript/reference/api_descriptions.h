// api_descriptions.h - the words of the script reference: one line per
// member of the script API, with the names of its parameters and results.
//
// The kinds of every parameter and result come from the binder's own
// registration (binder_registrations.h); this table adds only what the code
// cannot say. A test holds the two against each other, both ways, so a new
// member without a description, or a description of something that is no
// longer registered, fails the build's tests.
//
// Names, as scripts write them:
//   SetBits          a global function      flags.SetBool   a function in a table
//   vector           a class: its constructors
//   vector.x         a property             vector:length   a method
//   vector.__add     an operator
#pragma once

#include <span>

namespace script_reference {

struct description {
    const char *name;
    // Parameter names per form, in registration order, forms separated by
    // '|' ("target, activator, code, value|target, activator, code"); a
    // method's or operator's object is not named. Empty for properties.
    const char *params;
    const char *results; // names of the results, comma-separated; may be empty
    const char *text;    // one line
};

std::span<const description> descriptions();

// The description of `name`, or null.
const description *find_description(const char *name);

} // namespace script_reference
