// script_reference.h - the script API as the binder registers it, joined
// with its descriptions, and written out three ways: a Markdown reference,
// a `---@meta` annotation file for Lua language servers, and the dev host's
// `script_help` text.
//
// Call order: collect() (makes a Lua state of its own, registers the API
// into it with a listener, closes it), then problems() in tests and any of
// the writers.
#pragma once

#include "binder/binder_registrations.h"
#include "reference/api_descriptions.h"
#include "reference/api_examples.h"

#include <span>
#include <string>
#include <vector>

namespace script_reference {

struct form {
    std::vector<std::string> params; // kinds as scripts see them: "integer", "string?", "vector"...
    std::vector<std::string> results;
};

// One script-visible name with all its forms.
struct entry {
    binder::member what;
    std::string owner;     // class or table; "" for a global function
    std::string name;      // member name ("x", "length", "__add"); a class's own name for its constructors
    std::string qualified; // as in api_descriptions.h: "SetBits", "flags.SetBool", "vector:length"...
    std::vector<form> forms;
    bool writable = false;
};

// The API in registration order, one entry per name; empty when the VM
// could not be made.
std::vector<entry> collect();

// What does not agree between the registration and the descriptions: names
// without a description, descriptions of names not registered, and
// parameter-name lists that do not match the forms. Empty when all agree.
std::vector<std::string> problems(const std::vector<entry> &api, std::span<const description> docs);

// The same for the examples: every function, method and class needs one
// (properties and operators are shown in their class's), and an example of
// a name that is not registered is named too.
std::vector<std::string> example_problems(const std::vector<entry> &api, std::span<const example> codes);

std::string markdown(const std::vector<entry> &api);
std::string lua_annotations(const std::vector<entry> &api);

// The help text of one name ("SetBits", "vector", "vector.x",
// "vector:length"; a class name gives the class with its members, a table
// name such as "flags" its functions), or the list of all names when `name`
// is empty. "" when the name is unknown.
std::string help(const std::vector<entry> &api, const std::string &name);

} // namespace script_reference
