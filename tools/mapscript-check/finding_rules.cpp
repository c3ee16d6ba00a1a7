// finding_rules.cpp - what each kind of finding catches.
#include "finding_rules.h"

namespace mscheck {

// Holds the fixed texts of the checker's rules, and builds the one finding whose wording is fixed
// as well. not_followed fills the fields of finding by position, so a field added or moved in that
// struct must be matched here. Its line and column are 0 because the note concerns the whole file,
// and its empty suggestion and zero length mean that no fix is written for it.
finding not_followed(const std::string &shown) {
    return {severity::note, shown, 0, 0,
            "the checker's reader could not follow this file: only its unknown globals are checked, by line", "",
            rule::source_not_followed, "", 0};
}

// The list is built on the first call and then shared, so the returned reference stays valid until
// the program ends. The SARIF writer takes both its rule list and each result's index from here,
// so one order serves both. A new rule id needs a row of its own, or its results carry no index;
// were an id listed twice, the first row would be the one found.
const std::vector<rule_info> &all_rules() {
    static const std::vector<rule_info> rules{
        {rule::compile_error, "The script does not preprocess or compile.", severity::error},
        {rule::unreadable_file, "A named script cannot be read.", severity::error},
        {rule::source_not_followed,
         "The checker's reader could not follow a text the compiler took: only unknown globals were checked, "
         "by line.",
         severity::note},
        {rule::unknown_global, "A global is read that neither the API, the libraries nor the script defines.",
         severity::warning},
        {rule::unknown_field, "A field the table or the API class does not have.", severity::error},
        {rule::unknown_method, "A method the API class does not have.", severity::error},
        {rule::argument_count, "An API call with a number of arguments no form takes.", severity::error},
        {rule::argument_kinds, "An API call with arguments of kinds no form takes.", severity::error},
        {rule::read_only_field, "A write to a read-only field of an API class.", severity::error},
        {rule::field_kind, "A field of an API class given a value of the wrong kind.", severity::error},
        {rule::unused_local, "A local or local function that is never read.", severity::warning},
        {rule::shadowed_api_name, "A local hides a name of the script API.", severity::warning},
        {rule::replaced_api_name, "An assignment replaces a name of the script API.", severity::warning},
        {rule::local_used_before_set, "A local is read before any value is given to it.", severity::warning},
        {rule::unread_global, "A global is set once and never read.", severity::warning},
        {rule::unnamed_fired_target, "The script fires a target name no entity of the level has.",
         severity::warning},
        {rule::level_file_error, "The level file does not read.", severity::error},
        {rule::missing_use_function, "A level's use key names a function the script does not define.",
         severity::error},
        {rule::unknown_target, "A level's target key names no entity.", severity::warning},
    };
    return rules;
}

} // namespace mscheck
