// api_model.h - the script API as the plug-in registers it, arranged for
// checking scripts: global functions, the tables of functions (`flags`) and
// the classes with their constructors, properties, methods and operators,
// each callable with all its forms.
//
// Kinds are named as the script reference names them: "integer", "number",
// "boolean", "string", "string?", a class name ("vector"), or a class name
// with "?" (nil allowed).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace mscheck {

struct api_form {
    std::vector<std::string> params;
    std::vector<std::string> results;
};

struct api_callable {
    std::vector<api_form> forms;
};

struct api_property {
    std::string kind;
    bool writable = false;
};

struct api_class {
    api_callable constructors;
    std::map<std::string, api_property> properties;
    std::map<std::string, api_callable> methods;   // forms without the object itself
    std::map<std::string, api_callable> operators; // "__add"...: forms without the left operand
};

struct api_model {
    std::map<std::string, api_callable> functions;                    // global functions
    std::map<std::string, std::map<std::string, api_callable>> tables; // "flags" -> its functions
    std::map<std::string, api_class> classes;

    // Every name the API puts in the global table.
    std::set<std::string> global_names() const;
};

// Collected from a registration of the API into a state of its own; empty
// when that state could not be made.
api_model collect_api();

// True when a value of kind `given` ("" for not known) may be passed where
// `wanted` is expected ("number" passes for "integer"; "nil" only for a
// kind ending in '?').
bool kind_accepts(const std::string &wanted, const std::string &given);

// "(number, string)": a form's parameters as messages show them.
std::string params_text(const std::vector<std::string> &kinds);

} // namespace mscheck
