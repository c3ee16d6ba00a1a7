// script_expansion.cpp - writing included files out line by line.
#include "script_expansion.h"

#include "line_index.h"

namespace mscheck {

namespace {

// As deep as the preprocessor follows includes.
constexpr int max_include_depth = 16;

// The file name between the first two '"' of an #include line.
std::string_view quoted_name(std::string_view line) {
    size_t open = line.find('"');
    if (open == std::string_view::npos)
        return {};
    size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return line.substr(open + 1, close - open - 1);
}

struct expansion {
    const include_reader &read;
    const std::string &prefix;
    expanded_script &out;
};

// The preprocessor keeps every line where it was: directive and excluded
// lines become empty, so a line that is not empty and differs from its
// source line was put there by an #include.
bool expand(expansion &e, const std::string &source, const std::string &preprocessed, const std::string &shown,
            const std::string &included_from, int depth) {
    line_index in(source), out(preprocessed);
    for (size_t number = 1; number <= out.line_count(); ++number) {
        long n = static_cast<long>(number);
        std::string_view before = in.line(n), after = out.line(n);
        std::string name(after.empty() || before == after ? std::string_view() : quoted_name(before));
        if (name.empty()) {
            e.out.text.append(after);
            e.out.text += '\n';
            e.out.origins.push_back({shown, static_cast<int>(number), included_from});
            continue;
        }
        std::string inner_source, inner;
        if (depth >= max_include_depth || !e.read(name, inner_source, inner))
            return false;
        std::string from = " (included from " + shown + ":" + std::to_string(number) + ")" + included_from;
        if (!expand(e, inner_source, inner, e.prefix + name, from, depth + 1))
            return false;
    }
    return true;
}

} // namespace

bool expand_script(const std::string &source, const std::string &preprocessed, const std::string &shown,
                   const std::string &prefix, const include_reader &read, expanded_script &out) {
    expansion e{read, prefix, out};
    return expand(e, source, preprocessed, shown, "", 0);
}

} // namespace mscheck
