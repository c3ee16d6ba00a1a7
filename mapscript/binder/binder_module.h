// binder_module.h - free functions in the global table or in a named table.
#pragma once

#include "binder/binder_overloads.h"
#include "binder/binder_registrations.h"

struct lua_State;

namespace binder {

// Registers free functions, each name with one or more forms (call
// function() again with the same name to add a form). Without a table name
// the functions go into the global table; with one, into the table of that
// name in the global table, made when missing (scripts call name.Function).
// Names must be texts that outlive the call. A failed registration (too many
// forms for one name) clears ok().
class module {
public:
    explicit module(lua_State *L, const char *table_name = nullptr) : L_(L), table_name_(table_name) {}

    template <class R, class... A> module &function(const char *name, R (*fn)(A...)) {
        const form f = make_form(fn);
        note_registration(L_, make_registration<R>(member::function, table_name_, name, f.kinds, f.arity));
        ok_ = add(name, f) && ok_;
        return *this;
    }

    bool ok() const { return ok_; }

private:
    bool add(const char *name, const form &f);

    lua_State *L_;
    const char *table_name_;
    bool ok_ = true;
};

} // namespace binder
