// finding_rules.h - the kinds of finding the checker makes, each with a
// stable id that editors and code-scanning services key their lists on
// (renaming one loses every suppression made against it), a line that
// says what it catches and the level it usually has (a finding of the
// kind may be given another: a misspelling with a near name is an error,
// one without a warning).
#pragma once

#include "finding.h"

#include <string>
#include <vector>

namespace mscheck {

namespace rule {
inline constexpr const char *compile_error = "compile-error";
inline constexpr const char *unreadable_file = "unreadable-file";
inline constexpr const char *source_not_followed = "source-not-followed";
inline constexpr const char *unknown_global = "unknown-global";
inline constexpr const char *unknown_field = "unknown-field";
inline constexpr const char *unknown_method = "unknown-method";
inline constexpr const char *argument_count = "argument-count";
inline constexpr const char *argument_kinds = "argument-kinds";
inline constexpr const char *read_only_field = "read-only-field";
inline constexpr const char *field_kind = "field-kind";
inline constexpr const char *unused_local = "unused-local";
inline constexpr const char *shadowed_api_name = "shadowed-api-name";
inline constexpr const char *replaced_api_name = "replaced-api-name";
inline constexpr const char *local_used_before_set = "local-used-before-set";
inline constexpr const char *unread_global = "unread-global";
inline constexpr const char *unnamed_fired_target = "unnamed-fired-target";
inline constexpr const char *level_file_error = "level-file-error";
inline constexpr const char *missing_use_function = "missing-use-function";
inline constexpr const char *unknown_target = "unknown-target";
} // namespace rule

struct rule_info {
    const char *id;
    const char *summary;
    severity usual;
};

// The note that a text the compiler took was too much for the checker's
// reader: what follows are the compiled chunk's unknown globals alone.
finding not_followed(const std::string &shown);

// Every kind, in a fixed order (SARIF's rule indices are positions in it).
const std::vector<rule_info> &all_rules();

} // namespace mscheck
