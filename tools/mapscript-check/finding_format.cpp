// finding_format.cpp - the gcc, json and sarif forms of findings.
#include "finding_format.h"

#include "finding_rules.h"
#include "line_index.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace mscheck {

namespace {

namespace fs = std::filesystem;

// Turns findings into the three output texts. The gcc and json forms copy line and byte column
// straight from each finding, while sarif_document builds a larger log through two helpers that
// live for one call: sarif_places, which must know all folders before a result names a file, and
// column_counter, which reads scripts again to turn byte columns into code points. sarif_result
// joins both for each finding and looks up its rule's position in the list that the driver also
// writes out. Both JSON forms leave through dumped.
const char *const sarif_schema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";
const char *const base_id_stem = "GAMEFOLDER";

// Bytes that are not UTF-8 (a script's own text in a message) are replaced,
// not thrown about.
std::string dumped(const nlohmann::json &document) {
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// " (included from a:2) (included from b:3)" -> ["a:2", "b:3"].
nlohmann::json included_list(const std::string &text) {
    nlohmann::json list = nlohmann::json::array();
    const std::string open = " (included from ";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        size_t close = text.find(')', at);
        // An entry without its closing bracket ends the list, and the entries before it are kept.
        if (close == std::string::npos)
            break;
        list.push_back(text.substr(at + open.size(), close - at - open.size()));
    }
    return list;
}

} // namespace

const char *format_names() { return "gcc|json|sarif"; }

// On an unknown name format is left as it was, so a caller's default survives.
bool format_named(const std::string &name, output_format &format) {
    if (name == "gcc")
        format = output_format::gcc;
    else if (name == "json")
        format = output_format::json;
    else if (name == "sarif")
        format = output_format::sarif;
    else
        return false;
    return true;
}

std::string gcc_lines(const std::vector<finding> &findings) {
    std::string text;
    for (const finding &f : findings)
        text += f.text() + "\n";
    return text;
}

std::string json_document(const std::vector<finding> &findings) {
    nlohmann::json list = nlohmann::json::array();
    for (const finding &f : findings)
        list.push_back({{"file", f.file},
                        {"line", f.line},
                        {"column", f.column},
                        {"severity", severity_name(f.level)},
                        {"message", f.message},
                        {"included_from", included_list(f.included_from)}});
    nlohmann::json document{{"tool", "mapscript-check"}, {"version", 1}, {"findings", list}};
    return dumped(document);
}


namespace {

// A path as a URI's path: unreserved characters and '/' as they are, every
// other byte %-escaped; ':' too in a relative reference, where it would
// read as a scheme.
std::string uri_path(const std::string &path, bool keep_colon) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        // A plain char may be signed, and a byte above 127 would then give a negative index into
        // hex. As unsigned, the two bytes C3 A9 become "%C3%A9".
        unsigned char b = static_cast<unsigned char>(c);
        bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                     b == '.' || b == '_' || b == '~' || b == '/' || (keep_colon && b == ':');
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string file_uri(const fs::path &absolute) {
    std::string path = absolute.generic_string();
    return "file://" + std::string(path.empty() || path[0] != '/' ? "/" : "") + uri_path(path, true);
}

// Works on the spelling of the path, so the file need not exist and links are not resolved.
// Folders and files both pass through here, which is what makes them comparable in sarif_places.
// If the current folder cannot be found, the path is normalised as given instead of throwing.
fs::path absolute_normal(const fs::path &path) {
    std::error_code failure;
    fs::path full = fs::absolute(path, failure);
    return (failure ? path : full).lexically_normal();
}

// Byte columns as code points, from the files' texts, read once each.
class column_counter {
public:
    // The code point column of byte column `column` on `line`; the byte
    // column when the file or line cannot be read.
    int code_points(const std::string &file, int line, int column) {
        const text_file &text = read(file);
        if (!text.index || line < 1 || column < 1 || static_cast<size_t>(line) > text.index->line_count())
            return column;
        std::string_view l = text.index->line(line);
        // Counts the bytes before the column that begin a code point. With "é = 1" and byte column
        // 4, the bytes C3, A9 and 20 are passed, A9 adds nothing, and the result is 3. Positions
        // past the end of the line add one each, so a column just after the last character still
        // comes out right.
        int points = 1;
        for (size_t i = 0; i + 1 < static_cast<size_t>(column); ++i)
            if (i >= l.size() || (static_cast<unsigned char>(l[i]) & 0xC0) != 0x80) // a continuation byte adds none
                ++points;
        return points;
    }

private:
    struct text_file {
        std::string text;
        std::unique_ptr<line_index> index;
    };
    const text_file &read(const std::string &file) {
        auto found = files_.find(file);
        if (found != files_.end())
            return found->second;
        // The entry is made before the file is opened, so a file that cannot be read is remembered
        // with a null index and not tried again. A std::map does not move its elements, so
        // references handed out earlier stay valid as more files are added.
        text_file &entry = files_[file];
        std::ifstream in(file, std::ios::binary);
        if (in) {
            entry.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            entry.index = std::make_unique<line_index>(entry.text);
        }
        return entry;
    }
    std::map<std::string, text_file> files_;
};

// Names each folder's base id and writes a file's place below it.
class sarif_places {
public:
    explicit sarif_places(const std::vector<checked_folder> &checked) {
        for (const checked_folder &c : checked) {
            // Keys are normalised absolute paths, so "maps" and "./maps" share one base id.
            fs::path root = absolute_normal(c.folder);
            if (ids_.count(root.generic_string()))
                continue;
            // ids_ still holds only the earlier folders here: the first gets "GAMEFOLDER", the
            // second "GAMEFOLDER2".
            std::string id = base_id_stem + (ids_.empty() ? std::string() : std::to_string(ids_.size() + 1));
            ids_[root.generic_string()] = id;
            std::string uri = file_uri(root);
            if (uri.back() != '/')
                uri += '/';
            bases_[id] = {{"uri", uri}};
        }
    }

    const nlohmann::json &bases() const { return bases_; }

    // The artifact location of `file`, a file of `folder`: relative to the
    // folder's base id, or an absolute file: URI when it lies outside.
    nlohmann::json artifact(const fs::path &folder, const std::string &file) const {
        fs::path root = absolute_normal(folder);
        fs::path relative = absolute_normal(file).lexically_relative(root);
        std::string text = relative.generic_string();
        // The relative path is empty when none can be formed, as between two drives, and "." when
        // the file is the folder itself.
        if (text.empty() || text == "." || text.compare(0, 2, "..") == 0)
            return {{"uri", file_uri(absolute_normal(file))}};
        // at() throws for a folder the constructor was not given, so folder must come from the
        // same list; sarif_document uses one list for both.
        return {{"uri", uri_path(text, false)}, {"uriBaseId", ids_.at(root.generic_string())}};
    }

private:
    std::map<std::string, std::string> ids_; // absolute folder -> base id
    nlohmann::json bases_ = nlohmann::json::object();
};

nlohmann::json sarif_rules() {
    nlohmann::json rules = nlohmann::json::array();
    for (const rule_info &r : all_rules())
        rules.push_back({{"id", r.id},
                         {"shortDescription", {{"text", r.summary}}},
                         {"defaultConfiguration", {{"level", severity_name(r.usual)}}}});
    return rules;
}

// The position is valid as ruleIndex because sarif_rules writes the same list in the same order.
// An id outside the list gives -1, and sarif_result then leaves ruleIndex out.
int rule_index(const std::string &id) {
    const std::vector<rule_info> &rules = all_rules();
    for (size_t i = 0; i < rules.size(); ++i)
        if (id == rules[i].id)
            return static_cast<int>(i);
    return -1;
}

// Needs a line of at least 1, which sarif_result checks first, as SARIF lines count from 1.
nlohmann::json region_of(const finding &f, column_counter &columns) {
    nlohmann::json region{{"startLine", f.line}};
    if (f.column > 0)
        region["startColumn"] = columns.code_points(f.file, f.line, f.column);
    return region;
}

// " (included from a.lua:2) (included from b.lua:3)" -> {"a.lua", 2}, ...
std::vector<std::pair<std::string, int>> include_lines(const std::string &text) {
    std::vector<std::pair<std::string, int>> lines;
    for (const nlohmann::json &entry : included_list(text)) {
        std::string where = entry.get<std::string>();
        // The last colon is the one before the line number: "C:/maps/a.lua:2" splits into
        // "C:/maps/a.lua" and 2.
        size_t colon = where.rfind(':');
        if (colon == std::string::npos)
            continue;
        std::string number = where.substr(colon + 1);
        // These tests keep std::stoi from throwing: it gets digits only, and at most nine of them,
        // so the value is no larger than 999999999 and fits a 32-bit int.
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        lines.emplace_back(where.substr(0, colon), std::stoi(number));
    }
    return lines;
}

nlohmann::json sarif_result(const fs::path &folder, const finding &f, const sarif_places &places,
                            column_counter &columns) {
    nlohmann::json physical{{"artifactLocation", places.artifact(folder, f.file)}};
    if (f.line > 0)
        physical["region"] = region_of(f, columns);
    // A finding without a rule is reported under compile_error, so ruleId is never empty.
    nlohmann::json result{{"ruleId", f.rule.empty() ? rule::compile_error : f.rule},
                          {"level", severity_name(f.level)},
                          {"message", {{"text", f.message}}},
                          {"locations", nlohmann::json::array({{{"physicalLocation", physical}}})}};
    int index = rule_index(result["ruleId"].get<std::string>());
    if (index >= 0)
        result["ruleIndex"] = index;
    nlohmann::json related = nlohmann::json::array();
    for (const auto &[file, line] : include_lines(f.included_from))
        related.push_back({{"id", related.size()},
                           {"message", {{"text", "included from here"}}},
                           {"physicalLocation",
                            {{"artifactLocation", places.artifact(folder, file)}, {"region", {{"startLine", line}}}}}});
    if (!related.empty())
        result["relatedLocations"] = related;
    // A fix needs an exact span, so a suggestion without a line, column or length gives none.
    if (!f.suggestion.empty() && f.line > 0 && f.column > 0 && f.length > 0) {
        int start = columns.code_points(f.file, f.line, f.column);
        // SARIF's endColumn is the column after the last one replaced. The length is in bytes, so
        // it is added before converting: in ASCII text, column 5 and length 3 give 5 and 8,
        // replacing columns 5 to 7.
        int end = columns.code_points(f.file, f.line, f.column + f.length);
        nlohmann::json replacement{
            {"deletedRegion", {{"startLine", f.line}, {"startColumn", start}, {"endColumn", end}}},
            {"insertedContent", {{"text", f.suggestion}}}};
        result["fixes"] = nlohmann::json::array(
            {{{"description", {{"text", "Write '" + f.suggestion + "'"}}},
              {"artifactChanges", nlohmann::json::array({{{"artifactLocation", places.artifact(folder, f.file)},
                                                          {"replacements", nlohmann::json::array({replacement})}}})}}});
    }
    return result;
}

} // namespace

std::string sarif_document(const std::vector<checked_folder> &checked, const std::string &tool_version,
                           bool completed) {
    sarif_places places(checked);
    // One counter serves all folders, so a script with many findings, or one named in several
    // folders' findings, is read once.
    column_counter columns;
    nlohmann::json results = nlohmann::json::array();
    for (const checked_folder &c : checked)
        for (const finding &f : c.findings)
            results.push_back(sarif_result(c.folder, f, places, columns));
    nlohmann::json driver{{"name", "mapscript-check"}, {"version", tool_version}, {"rules", sarif_rules()}};
    nlohmann::json run{{"tool", {{"driver", driver}}},
                       {"invocations", nlohmann::json::array({{{"executionSuccessful", completed}}})},
                       {"columnKind", "unicodeCodePoints"},
                       {"results", results}};
    if (!places.bases().empty())
        run["originalUriBaseIds"] = places.bases();
    nlohmann::json document{{"$schema", sarif_schema}, {"version", "2.1.0"}, {"runs", nlohmann::json::array({run})}};
    return dumped(document);
}

} // namespace mscheck
