// console.h - the dev host's console: printing, console variables, commands
// and the command queue that both plug-ins' commands go through.
//
// Call order: register commands and variables at start-up, queue() lines from
// anywhere (plug-ins, scripts, the command line), run_queue() once per frame.
// Lines queued while the queue runs are run in the same pass, after the rest.
// The built-in command "wait [frames]" stops the pass and leaves the lines
// after it for that many later passes (1 when no number is given), as the
// engine's command buffer does; scripted sequences step frame by frame so.
#pragma once

#include "mapscript.h"

#include <cstdarg>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace devhost {

// Splits one command line into words: blanks separate, a double-quoted run is
// one word without its quotes, "//" starts a comment.
std::vector<std::string> tokenize_command(std::string_view line);

class Console {
public:
    using Handler = std::function<void(const std::vector<std::string> &words)>;

    Console();
    ~Console();
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    // ---- output
    // Longest formatted text, line end included. Longer ones are cut, end
    // with a line feed anyway and say that they were cut, so the next line
    // never runs on from a cut one. print() takes any length.
    static constexpr size_t max_formatted = 8192;

    // The log keeps the newest output only: past max_log bytes the oldest
    // whole lines go, down to about half of it, so a long --watch run does
    // not grow without end and printing stays cheap on average.
    static constexpr size_t max_log = 1 << 20;

    void print(std::string_view text);
    void printf(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
    void vprintf(const char *fmt, va_list args) __attribute__((format(printf, 2, 0)));
    const std::string &log() const { return log_; }
    void clear_log() { log_.clear(); }
    void set_echo(bool on) { echo_ = on; } // echo to stdout (on by default)

    // ---- commands
    void add_command(const std::string &name, Handler handler);
    bool has_command(const std::string &name) const;
    void queue(std::string_view text);      // split on '\n' and ';' outside quotes
    void insert(std::string_view text);     // the same, but before the lines already queued
    // The same, but after what earlier calls handed over while the current
    // line runs: what one line sends runs next, in the order it was sent,
    // before the lines that were queued already (a config file's rest).
    void insert_next(std::string_view text);
    void execute(std::string_view line);    // runs one line now
    void run_queue();
    bool queue_empty() const { return pending_.empty(); }

    // Words of the command that is running (for argc/argv host slots).
    int argc() const { return static_cast<int>(words_.size()); }
    const char *argv(int i) const;

    // ---- console variables, kept in the engine's record layout
    ms_cvar *cvar_find(std::string_view name) const;
    ms_cvar *cvar_set(std::string_view name, std::string_view value);
    void cvar_register(ms_cvar *cvar); // takes over a record a plug-in made
    float cvar_float(std::string_view name) const;
    std::string cvar_string(std::string_view name) const;

private:
    struct OwnedCvar;

    std::string log_;
    bool echo_ = true;
    std::map<std::string, Handler> commands_;
    std::deque<std::string> pending_;
    size_t inserted_next_ = 0; // lines insert_next put at the front for the current line
    int wait_passes_ = 0; // passes of run_queue still to skip
    std::vector<std::string> words_;
    ms_cvar *cvars_ = nullptr; // the host's link through ms_cvar::next
    std::vector<std::unique_ptr<OwnedCvar>> owned_;
};

} // namespace devhost
