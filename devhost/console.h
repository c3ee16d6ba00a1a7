// console.h - the dev host's console: printing, console variables, commands
// and the command queue that both plug-ins' commands go through.
//
// Call order: register commands and variables at start-up, queue() lines from
// anywhere (plug-ins, scripts, the command line), run_queue() once per frame.
// Lines queued while the queue runs are run in the same pass, after the rest.
// The built-in command "wait [frames]" stops the pass and leaves the lines
// after it for that many later passes (1 when no number is given), as the
// engine's command buffer does; scripted sequences step frame by frame so.
//
// Every line carries its origin. The operator's lines (typed, start options,
// the cfg files those exec) may set every variable; a line of the
// modification (what a plug-in, a script or a level terminal sends, a cfg
// file such a line execs) may not set the ms_ variables, which hold the
// script VM's limits and the debugger's door. A line sent while another runs
// takes the worse of the two origins, so an exec's file, and what its lines
// make plug-ins send, keep the origin of the line that began it.
//
// Pitfalls: the origin parameters default to the operator's, for the host's
// own call sites and tests; whatever a plug-in, a script or a level hands
// over must say LineOrigin::modification. A modification's cfg files are
// hostile too: the queue and nested execs are bounded (below); past a bound
// a text is refused whole, with a message, and never cut.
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

enum class LineOrigin {
    operator_input, // typed, start options, the cfg files those exec
    modification,   // plug-ins, scripts, level terminals, the cfg files those exec
};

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
    // The queue's bounds. The largest honest config (every key bound, every
    // variable set) is a few thousand lines of some 100 KiB; a text that
    // would take the queue past either bound is refused whole, so an honest
    // one never loses a line and a hostile one cannot take the memory.
    static constexpr size_t max_queued_lines = 1 << 16;
    static constexpr size_t max_queued_bytes = 4 << 20;
    // Honest configs nest a handful deep (autoexec, config, a user file).
    static constexpr int max_exec_depth = 16;
    // Lines one outermost line may bring in, by its execs and by what the
    // lines behind it send (a terminal firing itself), as many as the queue
    // holds: a file that execs itself many times over stays within the depth
    // and the queue's bounds yet would keep the console running its copies
    // for good.
    static constexpr size_t max_descendant_lines = max_queued_lines;

    // `help` is what "help <name>" prints: a usage line, then what the
    // command does; its first line is the one "help" lists.
    void add_command(const std::string &name, Handler handler, std::string help = {});
    bool has_command(const std::string &name) const;
    std::vector<std::string> command_names() const; // sorted
    std::string command_help(const std::string &name) const; // empty when none was given
    // Split on '\n' and ';' outside quotes. Each gives false when the queue
    // refused the text (and said so).
    bool queue(std::string_view text, LineOrigin origin = LineOrigin::operator_input);
    // The same, but after what earlier calls handed over while the current
    // line runs: what one line sends runs next, in the order it was sent,
    // before the lines that were queued already (a config file's rest).
    bool insert_next(std::string_view text, LineOrigin origin);
    // For a command handler's exec. Whether the running line may exec a
    // file at all (false after a message): asked before the file is read,
    // so that a refused bomb costs no reading.
    bool may_exec(std::string_view name);
    // A file's lines before the lines already queued, one exec deeper than
    // the running line and with its origin; `name` is for the messages.
    bool insert_exec(std::string_view name, std::string_view text);
    void execute(std::string_view line, LineOrigin origin = LineOrigin::operator_input); // runs one line now
    void run_queue();
    bool queue_empty() const { return pending_.empty(); }
    size_t queued_lines() const { return pending_.size(); }
    size_t queued_bytes() const { return pending_bytes_; }
    // The origin of the running line (the operator's when none runs).
    LineOrigin origin() const { return running_.origin; }

    // Words of the command that is running (for argc/argv host slots).
    int argc() const { return static_cast<int>(words_.size()); }
    const char *argv(int i) const;

    // ---- console variables, kept in the engine's record layout
    ms_cvar *cvar_find(std::string_view name) const;
    ms_cvar *cvar_set(std::string_view name, std::string_view value);
    void cvar_register(ms_cvar *cvar); // takes over a record a plug-in made
    std::vector<const ms_cvar *> cvars() const; // sorted by name, letter case ignored
    float cvar_float(std::string_view name) const;
    std::string cvar_string(std::string_view name) const;

private:
    struct OwnedCvar;

    // What one outermost line brought in, by execs and sends: the count of
    // lines, and whether a refusal of each kind was reported (a bomb is
    // refused many thousand times over; one message of each kind says it).
    struct ExecTree {
        size_t lines = 0;
        bool told_depth = false;
        bool told_lines = false;
    };
    // What a queued line carries besides its text: where it came from, how
    // many execs lie behind it and their tree.
    struct Context {
        LineOrigin origin = LineOrigin::operator_input;
        int exec_depth = 0;
        std::shared_ptr<ExecTree> execs;
    };
    struct Line {
        std::string text;
        Context context;
    };

    Context context_for(LineOrigin origin) const;
    ExecTree &exec_tree();
    bool refuse_exec(std::string_view name, size_t more_lines);
    bool refuse_send(size_t more_lines);
    bool admit(const std::vector<std::string> &lines, std::string_view exec_name);
    void push(std::vector<std::string> &lines, const Context &context, size_t at);
    void run_line(std::string_view line, Context context);
    bool sets_operator_setting(const std::vector<std::string> &words) const;

    std::string log_;
    bool echo_ = true;
    struct Command {
        Handler handler;
        std::string help;
    };
    std::map<std::string, Command> commands_;
    std::deque<Line> pending_;
    size_t pending_bytes_ = 0;
    bool full_reported_ = false; // one "queue full" message per pass
    Context running_;            // of the line that runs; the operator's between lines
    bool line_running_ = false;
    size_t inserted_next_ = 0; // lines insert_next put at the front for the current line
    int wait_passes_ = 0; // passes of run_queue still to skip
    std::vector<std::string> words_;
    ms_cvar *cvars_ = nullptr; // the host's link through ms_cvar::next
    std::vector<std::unique_ptr<OwnedCvar>> owned_;
};

} // namespace devhost
