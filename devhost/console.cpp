// console.cpp - the dev host's console.
#include "console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace devhost {

// A console variable the host created itself: the record and its texts.
struct Console::OwnedCvar {
    ms_cvar record{};
    std::string name;
    std::string value;
};

std::vector<std::string> tokenize_command(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ')
            ++i;
        if (i >= line.size())
            break;
        if (line.compare(i, 2, "//") == 0)
            break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"')
                word += line[i++];
            if (i < line.size())
                ++i; // closing quote
        } else {
            while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {
// A wait longer than this is a mistake, not a pause: about 17 minutes of
// frames at 0.1 s.
constexpr long max_wait_passes = 10000;

// Splits a console text into lines: '\n', '\r' and ';' outside quotes end one.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == '\n' || c == '\r' || (c == ';' && !quoted)) {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            quoted = false;
            continue;
        }
        line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
} // namespace

Console::Console() {
    add_command("wait", [this](const std::vector<std::string> &words) {
        long n = words.size() >= 2 ? std::strtol(words[1].c_str(), nullptr, 10) : 1;
        wait_passes_ = static_cast<int>(std::clamp(n, 1L, max_wait_passes));
    });
}
Console::~Console() = default;

void Console::print(std::string_view text) {
    log_.append(text);
    if (log_.size() > max_log) {
        // Cut at a line start, so the log never begins inside a line.
        size_t cut = log_.size() - max_log / 2;
        size_t line = log_.find('\n', cut - 1);
        log_.erase(0, line == std::string::npos || line + 1 >= log_.size() ? cut : line + 1);
    }
    if (echo_) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

void Console::printf(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vprintf(fmt, args);
    va_end(args);
}

void Console::vprintf(const char *fmt, va_list args) {
    if (!fmt)
        return;
    char buffer[max_formatted];
    int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof buffer) {
        print(std::string_view(buffer, static_cast<size_t>(n)));
        return;
    }
    // The notice fits in what the cut frees, so the whole stays one line.
    constexpr size_t notice_room = 64;
    size_t kept = sizeof buffer - notice_room;
    int notice = std::snprintf(buffer + kept, notice_room, "... [cut: %zu of %d characters shown]\n", kept, n);
    print(std::string_view(buffer, kept + static_cast<size_t>(notice)));
}

void Console::add_command(const std::string &name, Handler handler) {
    commands_[name] = std::move(handler);
}

bool Console::has_command(const std::string &name) const { return commands_.count(name) != 0; }

void Console::queue(std::string_view text) {
    for (std::string &line : split_lines(text))
        pending_.push_back(std::move(line));
}

void Console::insert(std::string_view text) {
    std::vector<std::string> lines = split_lines(text);
    pending_.insert(pending_.begin(), lines.begin(), lines.end());
}

void Console::insert_next(std::string_view text) {
    std::vector<std::string> lines = split_lines(text);
    const size_t at = std::min(inserted_next_, pending_.size());
    pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
    inserted_next_ = at + lines.size();
}

void Console::execute(std::string_view line) {
    std::vector<std::string> words = tokenize_command(line);
    if (words.empty())
        return;
    auto command = commands_.find(words[0]);
    if (command != commands_.end()) {
        // A handler may run further commands; keep the outer words for later.
        std::vector<std::string> outer = std::move(words_);
        words_ = words;
        Handler handler = command->second; // the handler may re-register itself
        handler(words_);
        words_ = std::move(outer);
        return;
    }
    if (ms_cvar *cvar = cvar_find(words[0])) {
        if (words.size() == 1)
            printf("\"%s\" is \"%s\"\n", cvar->name, cvar->string);
        else
            cvar_set(words[0], words[1]);
        return;
    }
    printf("Unknown command: %s\n", words[0].c_str());
}

void Console::run_queue() {
    // The pass a wait stopped counts as its first frame.
    if (wait_passes_ > 0 && --wait_passes_ > 0)
        return;
    // Bounded so that a command that queues itself cannot hang a frame.
    constexpr int max_lines_per_pass = 10000;
    for (int n = 0; n < max_lines_per_pass && !pending_.empty() && wait_passes_ == 0; ++n) {
        std::string line = std::move(pending_.front());
        pending_.pop_front();
        inserted_next_ = 0;
        execute(line);
    }
    inserted_next_ = 0; // what frames send between passes goes first
}

const char *Console::argv(int i) const {
    if (i < 0 || i >= argc())
        return "";
    return words_[static_cast<size_t>(i)].c_str();
}

ms_cvar *Console::cvar_find(std::string_view name) const {
    for (ms_cvar *c = cvars_; c; c = c->next)
        if (c->name && name.size() == std::strlen(c->name) &&
            strncasecmp(c->name, name.data(), name.size()) == 0)
            return c;
    return nullptr;
}

ms_cvar *Console::cvar_set(std::string_view name, std::string_view value) {
    ms_cvar *cvar = cvar_find(name);
    if (!cvar) {
        auto owned = std::make_unique<OwnedCvar>();
        owned->name = name;
        owned->value = value;
        owned->record.name = owned->name.c_str();
        owned->record.string = owned->value.data();
        owned->record.value = static_cast<float>(std::atof(owned->value.c_str()));
        owned->record.next = cvars_;
        cvars_ = &owned->record;
        owned_.push_back(std::move(owned));
        return cvars_;
    }
    for (auto &owned : owned_) {
        if (&owned->record == cvar) {
            owned->value = value;
            cvar->string = owned->value.data();
            cvar->value = static_cast<float>(std::atof(owned->value.c_str()));
            return cvar;
        }
    }
    // A plug-in's record: its text buffer is the plug-in's, so the host
    // keeps the text within the 256 bytes such records carry.
    constexpr size_t plugin_value_size = 256;
    size_t n = std::min(value.size(), plugin_value_size - 1);
    std::memcpy(cvar->string, value.data(), n);
    cvar->string[n] = '\0';
    cvar->value = static_cast<float>(std::atof(cvar->string));
    return cvar;
}

void Console::cvar_register(ms_cvar *cvar) {
    if (!cvar || !cvar->name || cvar_find(cvar->name))
        return;
    cvar->next = cvars_;
    cvars_ = cvar;
}

float Console::cvar_float(std::string_view name) const {
    ms_cvar *cvar = cvar_find(name);
    return cvar ? cvar->value : 0.0f;
}

std::string Console::cvar_string(std::string_view name) const {
    ms_cvar *cvar = cvar_find(name);
    return cvar && cvar->string ? std::string(cvar->string) : std::string();
}

} // namespace devhost
