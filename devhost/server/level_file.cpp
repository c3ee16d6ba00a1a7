// level_file.cpp - parsing level description files.
#include "server/level_file.h"

namespace devhost {

namespace {

// Cuts level text into lines and builds entities from them. parse_level feeds each line with its
// number to one Parser, which takes it as an opening brace, a closing brace or a key. Keys gather
// in the current entity, and the closing brace moves it to the result. Problems join the error
// list and parsing goes on. finish must come last, since it reports an entity left open and moves
// the result out.
std::string_view trimmed(std::string_view s) {
    size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string_view unquoted(std::string_view s) {
    // The size test keeps a lone quote mark from counting as both the opening and the closing one.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return s;
}

class Parser {
public:
    explicit Parser(const std::string &name) : name_(name) {}

    void line(std::string_view text, int number) {
        number_ = number;
        text = trimmed(text);
        if (text.empty() || text.substr(0, 2) == "//")
            return;
        if (text == "{")
            open();
        else if (text == "}")
            close();
        else
            key_line(text);
    }

    LevelParse finish() {
        if (open_)
            error("the entity begun on line " + std::to_string(current_.line) + " has no closing '}'");
        return std::move(result_);
    }

private:
    void open() {
        if (open_)
            error("'{' inside an entity; the entity before it is dropped");
        // Overwrites an entity still open, which is how it gets dropped: only close() adds to the
        // result.
        current_ = LevelEntity{{}, number_};
        open_ = true;
    }

    void close() {
        if (!open_) {
            error("'}' without an entity");
            return;
        }
        result_.entities.push_back(std::move(current_));
        open_ = false;
    }

    void key_line(std::string_view text) {
        if (!open_) {
            error("a key outside an entity");
            return;
        }
        // The first blank ends the key: "origin 0 128 0" gives the key "origin" and the value "0
        // 128 0".
        size_t split = text.find_first_of(" \t");
        if (split == std::string_view::npos) {
            error("the key '" + std::string(text) + "' has no value");
            return;
        }
        std::string key(unquoted(text.substr(0, split)));
        std::string value(unquoted(trimmed(text.substr(split))));
        current_.keys.push_back(LevelKey{key, value, number_});
    }

    // number_ is the line fed last, so an error from finish() carries the file's last line and
    // names the entity's first line in its text.
    void error(const std::string &what) {
        result_.errors.push_back(name_ + ":" + std::to_string(number_) + ": " + what);
    }

    const std::string &name_;
    LevelParse result_;
    LevelEntity current_{};
    bool open_ = false;
    int number_ = 0;
};

} // namespace

LevelParse parse_level(std::string_view text, const std::string &name) {
    Parser parser(name);
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        parser.line(text.substr(0, end), ++number);
        // A final newline leaves the text empty and ends the loop, so no extra line is counted.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return parser.finish();
}

} // namespace devhost
