// api_model.cpp - the registered API, arranged by owner.
#include "api_model.h"

#include "reference/script_reference.h"

namespace mscheck {

// Files the registered script API under global functions, tables and classes, and answers
// questions about it. collect_api sorts the entries of the script reference into the model's maps,
// and global_names gathers the keys of those maps into one set, so a name in two maps appears
// once. kind_accepts and params_text work on kind strings alone, without a model.
std::set<std::string> api_model::global_names() const {
    std::set<std::string> names;
    for (const auto &[name, f] : functions)
        names.insert(name);
    for (const auto &[name, t] : tables)
        names.insert(name);
    for (const auto &[name, c] : classes)
        names.insert(name);
    return names;
}

api_model collect_api() {
    api_model api;
    for (const script_reference::entry &e : script_reference::collect()) {
        std::vector<api_form> forms;
        for (const script_reference::form &f : e.forms)
            forms.push_back({f.params, f.results});
        // Indexing with [] makes a table or class when its first member arrives, so entries may
        // come in any order. Forms are assigned, not appended: a later entry with the same owner
        // and name replaces the earlier one.
        switch (e.what) {
        case binder::member::function:
            if (e.owner.empty())
                api.functions[e.name].forms = forms;
            else
                api.tables[e.owner][e.name].forms = forms;
            break;
        case binder::member::constructor:
            api.classes[e.owner].constructors.forms = forms;
            break;
        case binder::member::property:
            api.classes[e.owner].properties[e.name] = {forms.empty() || forms[0].results.empty() ? ""
                                                                                               : forms[0].results[0],
                                                        e.writable};
            break;
        case binder::member::method:
            api.classes[e.owner].methods[e.name].forms = forms;
            break;
        case binder::member::operator_:
            api.classes[e.owner].operators[e.name].forms = forms;
            break;
        }
    }
    return api;
}

bool kind_accepts(const std::string &wanted, const std::string &given) {
    if (given.empty() || wanted == given)
        return true;
    // The empty test must come first, since back() on an empty string is undefined. For "integer?"
    // the base is "integer", so "nil", "integer" and "number" all pass.
    bool nil_allowed = !wanted.empty() && wanted.back() == '?';
    std::string base = nil_allowed ? wanted.substr(0, wanted.size() - 1) : wanted;
    if (given == "nil")
        return nil_allowed;
    if (given == base)
        return true;
    return base == "integer" && given == "number";
}

std::string params_text(const std::vector<std::string> &kinds) {
    std::string text = "(";
    for (size_t i = 0; i < kinds.size(); ++i)
        text += (i ? ", " : "") + kinds[i];
    return text + ")";
}

} // namespace mscheck
