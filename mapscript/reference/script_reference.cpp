// script_reference.cpp - collecting the registered API and writing it out.
#include "reference/script_reference.h"
#include "reference/api_examples.h"

#include "api/api_register.h"
#include "nw_version.h"

#include <algorithm>
#include <map>
#include <sstream>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace script_reference {

namespace {

// ---- collecting --------------------------------------------------------------

std::string kind_text(const binder::kind &k) {
    switch (k.code) {
    case binder::kind_code::integer:
        return "integer";
    case binder::kind_code::number:
        return "number";
    case binder::kind_code::boolean:
        return "boolean";
    case binder::kind_code::text:
        return "string";
    case binder::kind_code::text_or_nil:
        return "string?";
    case binder::kind_code::object:
        return k.cls ? k.cls->name : "object";
    case binder::kind_code::object_or_nil:
        return std::string(k.cls ? k.cls->name : "object") + "?";
    }
    return "?";
}

// Registrations keep class pointers, whose names are complete only once
// every class is begun; they are turned into text after registration.
struct collected {
    std::vector<binder::registration> list;
};

void collect_one(void *context, const binder::registration &r) {
    static_cast<collected *>(context)->list.push_back(r);
}

std::string qualified_name(const binder::registration &r) {
    std::string owner = r.owner ? r.owner : "";
    switch (r.what) {
    case binder::member::function:
        return owner.empty() ? r.name : owner + "." + r.name;
    case binder::member::constructor:
        return owner;
    case binder::member::method:
        return owner + ":" + r.name;
    case binder::member::property:
    case binder::member::operator_:
        return owner + "." + r.name;
    }
    return r.name;
}

form form_of(const binder::registration &r) {
    form f;
    // A method's or operator's first parameter is its object.
    bool has_self = r.what == binder::member::method || r.what == binder::member::operator_;
    for (int i = has_self ? 1 : 0; i < r.arity; ++i)
        f.params.push_back(kind_text(r.params[i]));
    for (int i = 0; i < r.result_count; ++i)
        f.results.push_back(kind_text(r.results[i]));
    return f;
}

// ---- descriptions ---------------------------------------------------------------

std::vector<std::string> split(const std::string &text, const std::string &by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(by, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + by.size();
    }
}

// The parameter names of form `index` of `e` ("" names when undescribed).
std::vector<std::string> param_names(const entry &e, size_t index) {
    const description *d = find_description(e.qualified.c_str());
    std::vector<std::string> names;
    if (d && *d->params) {
        std::vector<std::string> forms = split(d->params, "|");
        if (index < forms.size() && !forms[index].empty())
            names = split(forms[index], ", ");
    }
    names.resize(e.forms[index].params.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].empty())
            names[i] = "arg" + std::to_string(i + 1);
    return names;
}

std::vector<std::string> result_names(const entry &e, size_t index) {
    const description *d = find_description(e.qualified.c_str());
    std::vector<std::string> names;
    if (d && *d->results)
        names = split(d->results, ", ");
    names.resize(e.forms[index].results.size());
    return names;
}

const char *text_of(const entry &e) {
    const description *d = find_description(e.qualified.c_str());
    return d ? d->text : "";
}

// ---- signatures ------------------------------------------------------------------

const char *operator_symbol(const std::string &name) {
    static const std::map<std::string, const char *> symbols{
        {"__add", "+"}, {"__sub", "-"}, {"__mul", "*"}, {"__div", "/"}, {"__eq", "=="}};
    auto found = symbols.find(name);
    return found == symbols.end() ? nullptr : found->second;
}

std::string results_text(const entry &e, size_t index) {
    const form &f = e.forms[index];
    if (f.results.empty())
        return "";
    std::vector<std::string> names = result_names(e, index);
    std::string text = " -> ";
    for (size_t i = 0; i < f.results.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += names[i].empty() ? f.results[i] : names[i] + ": " + f.results[i];
    }
    return text;
}

std::string signature(const entry &e, size_t index) {
    const form &f = e.forms[index];
    if (e.what == binder::member::property)
        return e.qualified + ": " + f.results.at(0) + (e.writable ? "" : " (read-only)");
    std::vector<std::string> names = param_names(e, index);
    if (e.what == binder::member::operator_) {
        if (const char *symbol = operator_symbol(e.name))
            return e.owner + " " + symbol + " " + names[0] + ": " + f.params[0] + results_text(e, index);
        if (e.name == "__tostring")
            return "tostring(" + e.owner + ")" + results_text(e, index);
    }
    std::string text = e.qualified + "(";
    for (size_t i = 0; i < f.params.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += names[i] + ": " + f.params[i];
    }
    return text + ")" + results_text(e, index);
}

// ---- grouping ----------------------------------------------------------------------

bool is_class(const std::vector<entry> &api, const std::string &name) {
    for (const entry &e : api)
        if (e.what == binder::member::constructor && e.qualified == name)
            return true;
    return false;
}

std::vector<std::string> class_names(const std::vector<entry> &api) {
    std::vector<std::string> names;
    for (const entry &e : api)
        if (e.what == binder::member::constructor)
            names.push_back(e.qualified);
    return names;
}

std::vector<std::string> table_names(const std::vector<entry> &api) {
    std::vector<std::string> names;
    for (const entry &e : api)
        if (e.what == binder::member::function && !e.owner.empty() &&
            std::find(names.begin(), names.end(), e.owner) == names.end())
            names.push_back(e.owner);
    return names;
}

std::vector<const entry *> members_of(const std::vector<entry> &api, const std::string &owner, binder::member what) {
    std::vector<const entry *> found;
    for (const entry &e : api)
        if (e.owner == owner && e.what == what)
            found.push_back(&e);
    return found;
}

// ---- Markdown ----------------------------------------------------------------------

// The docs' test runner runs every block marked "lua example" (api_examples.h).
void markdown_example(std::ostringstream &out, const entry &e) {
    if (const char *code = find_example(e.qualified.c_str()))
        out << "```lua example\n" << code << "```\n\n";
}

void markdown_callable(std::ostringstream &out, const entry &e) {
    out << "### `" << e.qualified << "`\n\n";
    for (size_t i = 0; i < e.forms.size(); ++i)
        out << "    " << signature(e, i) << "\n";
    out << "\n" << text_of(e) << "\n\n";
    markdown_example(out, e);
}

void markdown_class(std::ostringstream &out, const std::vector<entry> &api, const std::string &cls) {
    out << "## Class `" << cls << "`\n\n";
    for (const entry &e : api)
        if (e.what == binder::member::constructor && e.qualified == cls) {
            out << text_of(e) << "\n\nConstructors:\n\n";
            for (size_t i = 0; i < e.forms.size(); ++i)
                out << "    " << signature(e, i) << "\n";
            out << "\n";
            markdown_example(out, e);
        }
    std::vector<const entry *> props = members_of(api, cls, binder::member::property);
    if (!props.empty()) {
        out << "| property | kind | access | description |\n|---|---|---|---|\n";
        for (const entry *p : props)
            out << "| `" << p->name << "` | " << p->forms[0].results[0] << " | "
                << (p->writable ? "read, write" : "read only") << " | " << text_of(*p) << " |\n";
        out << "\n";
    }
    for (const entry *m : members_of(api, cls, binder::member::method))
        markdown_callable(out, *m);
    std::vector<const entry *> ops = members_of(api, cls, binder::member::operator_);
    if (!ops.empty()) {
        out << "Operators:\n\n";
        for (const entry *o : ops) {
            for (size_t i = 0; i < o->forms.size(); ++i)
                out << "    " << signature(*o, i) << "\n";
            out << "\n" << text_of(*o) << "\n\n";
        }
    }
}

// ---- Lua annotations -----------------------------------------------------------------

// A Lua language server's name for a kind: "string?" and "entity?" are
// already its optional forms.
std::string lua_function_type(const entry &e, size_t index) {
    const form &f = e.forms[index];
    std::vector<std::string> names = param_names(e, index);
    std::string text = "fun(";
    for (size_t i = 0; i < f.params.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += names[i] + ": " + f.params[i];
    }
    text += ")";
    for (size_t i = 0; i < f.results.size(); ++i)
        text += (i == 0 ? ": " : ", ") + f.results[i];
    return text;
}

// The longest form is written out; the others become @overload lines.
size_t main_form(const entry &e) {
    size_t best = 0;
    for (size_t i = 1; i < e.forms.size(); ++i)
        if (e.forms[i].params.size() > e.forms[best].params.size())
            best = i;
    return best;
}

// Language servers show a doc comment's Markdown: the example as a code block.
void lua_example(std::ostringstream &out, const entry &e) {
    const char *code = find_example(e.qualified.c_str());
    if (!code)
        return;
    out << "---\n---```lua\n";
    for (const std::string &line : split(code, "\n"))
        if (!line.empty())
            out << "---" << line << "\n";
    out << "---```\n";
}

void lua_callable(std::ostringstream &out, const entry &e, const std::string &declared) {
    size_t main = main_form(e);
    out << "---" << text_of(e) << "\n";
    lua_example(out, e);
    std::vector<std::string> names = param_names(e, main);
    std::vector<std::string> results = result_names(e, main);
    for (size_t i = 0; i < names.size(); ++i)
        out << "---@param " << names[i] << " " << e.forms[main].params[i] << "\n";
    for (size_t i = 0; i < e.forms[main].results.size(); ++i)
        out << "---@return " << e.forms[main].results[i] << (results[i].empty() ? "" : " " + results[i]) << "\n";
    for (size_t i = 0; i < e.forms.size(); ++i)
        if (i != main)
            out << "---@overload " << lua_function_type(e, i) << "\n";
    out << "function " << declared << "(";
    for (size_t i = 0; i < names.size(); ++i)
        out << (i > 0 ? ", " : "") << names[i];
    out << ") end\n\n";
}

const char *lua_operator(const std::string &name) {
    static const std::map<std::string, const char *> ops{
        {"__add", "add"}, {"__sub", "sub"}, {"__mul", "mul"}, {"__div", "div"}};
    auto found = ops.find(name);
    return found == ops.end() ? nullptr : found->second;
}

void lua_class(std::ostringstream &out, const std::vector<entry> &api, const std::string &cls) {
    const entry *ctor = nullptr;
    for (const entry &e : api)
        if (e.what == binder::member::constructor && e.qualified == cls)
            ctor = &e;
    out << "---" << text_of(*ctor) << "\n";
    lua_example(out, *ctor);
    out << "---@class " << cls << "\n";
    for (const entry *p : members_of(api, cls, binder::member::property))
        out << "---@field " << p->name << " " << p->forms[0].results[0] << " " << (p->writable ? "" : "(read-only) ")
            << text_of(*p) << "\n";
    for (const entry *o : members_of(api, cls, binder::member::operator_))
        if (const char *op = lua_operator(o->name))
            for (const form &f : o->forms)
                out << "---@operator " << op << "(" << f.params[0] << "): " << f.results[0] << "\n";
    for (size_t i = 0; i < ctor->forms.size(); ++i)
        out << "---@overload " << lua_function_type(*ctor, i) << "\n";
    out << cls << " = {}\n\n";
    for (const entry *m : members_of(api, cls, binder::member::method))
        lua_callable(out, *m, cls + ":" + m->name);
}

// ---- help ------------------------------------------------------------------------------

void help_entry(std::ostringstream &out, const entry &e) {
    for (size_t i = 0; i < e.forms.size(); ++i)
        out << signature(e, i) << "\n";
    out << "  " << text_of(e) << "\n";
}

} // namespace

std::vector<entry> collect() {
    std::vector<entry> api;
    lua_State *L = luaL_newstate();
    if (!L)
        return api;
    collected found;
    binder::listen_to_registrations(L, &collect_one, &found);
    bool registered = api_register(L);
    lua_close(L);
    if (!registered)
        return api;
    std::map<std::string, size_t> index;
    for (const binder::registration &r : found.list) {
        std::string qualified = qualified_name(r);
        auto at = index.find(qualified);
        if (at == index.end()) {
            at = index.emplace(qualified, api.size()).first;
            api.push_back(entry{r.what, r.owner ? r.owner : "", r.name, qualified, {}, r.writable});
        }
        api[at->second].forms.push_back(form_of(r));
    }
    return api;
}

std::vector<std::string> problems(const std::vector<entry> &api, std::span<const description> docs) {
    std::vector<std::string> found;
    for (const entry &e : api) {
        const description *d = nullptr;
        for (const description &each : docs)
            if (e.qualified == each.name)
                d = &each;
        if (!d || !*d->text) {
            found.push_back("no description of " + e.qualified);
            continue;
        }
        std::vector<std::string> forms = split(d->params, "|");
        if (e.what == binder::member::property) {
            if (*d->params)
                found.push_back(e.qualified + " is a property, but its description names parameters");
            continue;
        }
        if (forms.size() != e.forms.size()) {
            found.push_back(e.qualified + " has " + std::to_string(e.forms.size()) + " forms, its description " +
                            std::to_string(forms.size()));
            continue;
        }
        for (size_t i = 0; i < forms.size(); ++i) {
            size_t named = forms[i].empty() ? 0 : split(forms[i], ", ").size();
            if (named != e.forms[i].params.size())
                found.push_back(e.qualified + " form " + std::to_string(i + 1) + " takes " +
                                std::to_string(e.forms[i].params.size()) + " parameters, its description names " +
                                std::to_string(named));
        }
        if (*d->results)
            for (size_t i = 0; i < e.forms.size(); ++i)
                if (split(d->results, ", ").size() != e.forms[i].results.size())
                    found.push_back(e.qualified + " form " + std::to_string(i + 1) +
                                    ": the description names another number of results");
    }
    for (const description &d : docs) {
        bool registered = false;
        for (const entry &e : api)
            registered = registered || e.qualified == d.name;
        if (!registered)
            found.push_back(std::string("described but not registered: ") + d.name);
    }
    return found;
}

std::vector<std::string> example_problems(const std::vector<entry> &api, std::span<const example> codes) {
    std::vector<std::string> found;
    for (const entry &e : api) {
        if (e.what == binder::member::property || e.what == binder::member::operator_)
            continue; // shown in their class's example
        bool given = false;
        for (const example &each : codes)
            given = given || (e.qualified == each.name && *each.code);
        if (!given)
            found.push_back("no example of " + e.qualified);
    }
    for (const example &each : codes) {
        bool registered = false;
        for (const entry &e : api)
            registered = registered || e.qualified == each.name;
        if (!registered)
            found.push_back(std::string("an example of a name not registered: ") + each.name);
    }
    return found;
}

std::string markdown(const std::vector<entry> &api) {
    std::ostringstream out;
    out << "# Script API reference\n\n"
        << "Nightwell runtime kit " NW_VERSION ". Generated from the scripting library's own registration "
           "(`script_reference`); do not edit by hand.\n\n"
        << "Kinds: `integer` is a number cut toward zero to a whole number; `number` a number; `boolean` true or "
           "false (nothing else); `string` a string (a number is not taken); `string?` a string or nil; a class "
           "name an object of that class, and with `?` also nil, which stands for a null entity. A call that matches "
           "no form raises an error that lists the forms. Code run on behalf of an entity finds it in the global "
           "`this`.\n\n"
        << "## Global functions\n\n";
    for (const entry &e : api)
        if (e.what == binder::member::function && e.owner.empty())
            markdown_callable(out, e);
    for (const std::string &table : table_names(api)) {
        out << "## Table `" << table << "`\n\n";
        for (const entry &e : api)
            if (e.what == binder::member::function && e.owner == table)
                markdown_callable(out, e);
    }
    for (const std::string &cls : class_names(api))
        markdown_class(out, api, cls);
    return out.str();
}

std::string lua_annotations(const std::vector<entry> &api) {
    std::ostringstream out;
    out << "---@meta\n"
        << "-- Nightwell script API " NW_VERSION ", for Lua language servers. Generated from the scripting\n"
        << "-- library's own registration (script_reference); do not edit by hand.\n\n";
    for (const std::string &cls : class_names(api))
        lua_class(out, api, cls);
    out << "---The entity that code run on its behalf belongs to.\n---@type entity\nthis = nil\n\n";
    for (const entry &e : api)
        if (e.what == binder::member::function && e.owner.empty())
            lua_callable(out, e, e.name);
    for (const std::string &table : table_names(api)) {
        out << "---Game flags: named whole numbers that outlive the level and travel with saved games.\n"
            << table << " = {}\n\n";
        for (const entry &e : api)
            if (e.what == binder::member::function && e.owner == table)
                lua_callable(out, e, table + "." + e.name);
    }
    return out.str();
}

std::string help(const std::vector<entry> &api, const std::string &name) {
    std::ostringstream out;
    if (name.empty()) {
        for (const entry &e : api)
            out << e.qualified << "\n";
        return out.str();
    }
    std::string wanted = name;
    auto lookup = [&api](const std::string &n) -> const entry * {
        for (const entry &e : api)
            if (e.qualified == n)
                return &e;
        return nullptr;
    };
    const entry *found = lookup(wanted);
    if (!found && wanted.find('.') != std::string::npos) // vector.length for vector:length
        found = lookup(wanted.replace(wanted.find('.'), 1, ":"));
    if (!found) { // a table of functions, such as flags
        for (const entry &e : api)
            if (e.what == binder::member::function && e.owner == name)
                help_entry(out, e);
        return out.str();
    }
    help_entry(out, *found);
    if (is_class(api, found->qualified))
        for (const entry &e : api)
            if (e.owner == found->qualified && e.what != binder::member::constructor)
                help_entry(out, e);
    return out.str();
}

} // namespace script_reference
