// console.cpp - the dev host's console.
#include "console.h"

#include "console_help.h"
#include "os/console_stream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

namespace devhost {

// A console variable the host created itself: the record and its texts.
struct Console::OwnedCvar {
    // Its name and string point into the two texts below, so the object must stay put: owned_
    // holds it by pointer and moves only the pointer when it grows.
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
        // Tested at the start of a word only, so a//b stays one word.
        if (line.compare(i, 2, "//") == 0)
            break;
        std::string word;
        // Only a leading quote opens a quoted word; "" gives an empty word, which is how a
        // variable is set to an empty text.
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"')
                word += line[i++];
            // An unclosed quote runs to the end of the line and has nothing to step over.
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
        // The quotes stay in the line, as tokenize_command needs them later.
        if (c == '"')
            quoted = !quoted;
        // A line feed ends the line even inside quotes, so an unclosed quote cannot swallow the
        // lines after it.
        if (c == '\n' || c == '\r' || (c == ';' && !quoted)) {
            // Empty lines are dropped, so "\r\n" counts as one line end.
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
        // Text that is no number reads as 0 and becomes 1. After "wait 3" this pass stops, the
        // next two run nothing and the third goes on.
        wait_passes_ = static_cast<int>(std::clamp(n, 1L, max_wait_passes));
    }, "wait [frames]: holds the lines after it for that many frames (1 when no number is given)");
    register_help_commands(*this);
}
// Defined here because deleting an OwnedCvar needs the whole type, which the header only declares.
Console::~Console() = default;

void Console::print(std::string_view text) {
    log_.append(text);
    if (log_.size() > max_log) {
        // Cut at a line start, so the log never begins inside a line.
        size_t cut = log_.size() - max_log / 2;
        // Starting one character early keeps a cut that already falls on a line start where it is.
        size_t line = log_.find('\n', cut - 1);
        // With no line feed after the cut, or only one at the very end, the log is cut mid-line;
        // otherwise nothing would be left of it.
        log_.erase(0, line == std::string::npos || line + 1 >= log_.size() ? cut : line + 1);
    }
    if (echo_)
        os::standard_output_write(text);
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
    // vsnprintf returns the full length without the terminator, so 8191 characters fit and 8192
    // are already cut.
    if (static_cast<size_t>(n) < sizeof buffer) {
        print(std::string_view(buffer, static_cast<size_t>(n)));
        return;
    }
    // The notice fits in what the cut frees, so the whole stays one line.
    constexpr size_t notice_room = 64;
    // 8192 - 64 = 8128 characters stay. The notice needs at most 47 more, even with a ten-digit
    // count.
    size_t kept = sizeof buffer - notice_room;
    int notice = std::snprintf(buffer + kept, notice_room, "... [cut: %zu of %d characters shown]\n", kept, n);
    print(std::string_view(buffer, kept + static_cast<size_t>(notice)));
}

void Console::add_command(const std::string &name, Handler handler, std::string help) {
    // A name registered again gets the new handler and help. Command names keep their letter case,
    // unlike variable names.
    commands_[name] = Command{std::move(handler), std::move(help)};
}

bool Console::has_command(const std::string &name) const { return commands_.count(name) != 0; }

std::vector<std::string> Console::command_names() const {
    std::vector<std::string> names;
    names.reserve(commands_.size());
    for (const auto &[name, command] : commands_)
        names.push_back(name);
    return names;
}

std::string Console::command_help(const std::string &name) const {
    auto command = commands_.find(name);
    return command == commands_.end() ? std::string() : command->second.help;
}

Console::Context Console::context_for(LineOrigin origin) const {
    if (!line_running_)
        return Context{origin, 0, nullptr};
    // The copy shares the running line's tree and depth. The origin can only get worse: a line of
    // the modification cannot send one as the operator.
    Context context = running_;
    if (origin == LineOrigin::modification)
        context.origin = LineOrigin::modification;
    return context;
}

// False, after a message, when the lines would take the queue past a bound.
bool Console::admit(const std::vector<std::string> &lines, std::string_view exec_name) {
    // Both bounds are checked for the whole text before a line goes in, so a refusal leaves the
    // queue as it was.
    size_t bytes = 0;
    for (const std::string &line : lines)
        bytes += line.size();
    if (pending_.size() + lines.size() <= max_queued_lines && pending_bytes_ + bytes <= max_queued_bytes)
        return true;
    if (!exec_name.empty()) {
        printf("exec: %.*s not run: its %zu lines (%zu bytes) would take the console queue past %zu lines or %zu "
               "bytes\n",
               static_cast<int>(exec_name.size()), exec_name.data(), lines.size(), bytes, max_queued_lines,
               max_queued_bytes);
    } else if (!full_reported_) {
        // An exec's refusal is reported each time, a send's once until run_queue clears the flag.
        full_reported_ = true;
        printf("devhost: the console queue is full (%zu lines, %zu bytes; at most %zu lines or %zu bytes); lines "
               "refused\n",
               pending_.size(), pending_bytes_, max_queued_lines, max_queued_bytes);
    }
    return false;
}

void Console::push(std::vector<std::string> &lines, const Context &context, size_t at) {
    std::vector<Line> made;
    made.reserve(lines.size());
    for (std::string &line : lines) {
        // run_queue takes off the same size when the line leaves; the two must agree, or admit()
        // works with a wrong total.
        pending_bytes_ += line.size();
        made.push_back(Line{std::move(line), context});
    }
    // One insert of the whole range keeps the lines in order and shifts the queue once.
    pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(made.begin()),
                    std::make_move_iterator(made.end()));
}

bool Console::queue(std::string_view text, LineOrigin origin) {
    std::vector<std::string> lines = split_lines(text);
    // refuse_send comes last because it books the lines on the tree, and a text the queue refused
    // must not be counted.
    if (!admit(lines, {}) || refuse_send(lines.size()))
        return false;
    // The context is taken after refuse_send, which may just have made the tree; taken earlier,
    // the new lines would not share it.
    push(lines, context_for(origin), pending_.size());
    return true;
}

bool Console::insert_next(std::string_view text, LineOrigin origin) {
    std::vector<std::string> lines = split_lines(text);
    if (!admit(lines, {}) || refuse_send(lines.size()))
        return false;
    // If the running line sends A and then B, A goes to 0 and B to 1, so they run as A, B and then
    // the older lines.
    const size_t at = std::min(inserted_next_, pending_.size());
    const size_t count = lines.size();
    push(lines, context_for(origin), at);
    inserted_next_ = at + count;
    return true;
}

// The running line's tree, made on its first exec: the lines of that exec
// and of all under it share it.
Console::ExecTree &Console::exec_tree() {
    // Shared ownership keeps the tree alive after this line ends, for as long as a queued line
    // still carries it.
    if (!running_.execs)
        running_.execs = std::make_shared<ExecTree>();
    return *running_.execs;
}

bool Console::refuse_exec(std::string_view name, size_t more_lines) {
    const int name_length = static_cast<int>(name.size());
    ExecTree &tree = exec_tree();
    // A line at depth 15 may still exec; the lines of that file are at depth 16 and may not.
    if (running_.exec_depth >= max_exec_depth) {
        // exchange gives the old flag, so the message appears once per tree while the refusal
        // holds every time.
        if (!std::exchange(tree.told_depth, true))
            printf("exec: %.*s not run: execs nested %d deep (at most %d)\n", name_length, name.data(),
                   running_.exec_depth + 1, max_exec_depth);
        return true;
    }
    // Once refused, the tree is spent: a bomb's thousands of later execs are
    // refused before their files are read.
    if (tree.told_lines || tree.lines + more_lines > max_descendant_lines) {
        if (!std::exchange(tree.told_lines, true))
            printf("exec: %.*s not run: the lines behind one line brought in %zu lines already (at most %zu)\n",
                   name_length, name.data(), tree.lines, max_descendant_lines);
        return true;
    }
    return false;
}

// Lines sent while a line runs count against its tree too; those sent
// between lines (by a frame) begin trees of their own.
bool Console::refuse_send(size_t more_lines) {
    // Without a running line there is no tree to charge; only the queue's own bounds apply.
    if (!line_running_)
        return false;
    ExecTree &tree = exec_tree();
    if (!tree.told_lines && tree.lines + more_lines <= max_descendant_lines) {
        tree.lines += more_lines;
        return false;
    }
    // The flag is shared with refuse_exec: whichever refuses first reports it, and from then on
    // both execs and sends of this tree are refused.
    if (!std::exchange(tree.told_lines, true))
        printf("devhost: lines refused: the lines behind one line brought in %zu lines already (at most %zu)\n",
               tree.lines, max_descendant_lines);
    return true;
}

// The file's length is not known yet, so one line stands for it; insert_exec asks again with the
// real count.
bool Console::may_exec(std::string_view name) { return !refuse_exec(name, 1); }

bool Console::insert_exec(std::string_view name, std::string_view text) {
    std::vector<std::string> lines = split_lines(text);
    if (!admit(lines, name) || refuse_exec(name, lines.size()))
        return false;
    // refuse_exec only checks; the lines are booked here, once the text is accepted.
    exec_tree().lines += lines.size();
    // Naming the operator claims nothing: context_for keeps the running line's origin if that is
    // the modification's.
    Context context = context_for(LineOrigin::operator_input);
    ++context.exec_depth;
    // At the front, so that the file runs before whatever followed the exec.
    push(lines, context, 0);
    return true;
}

bool Console::sets_operator_setting(const std::vector<std::string> &words) const {
    constexpr std::string_view prefix = "ms_";
    // A name alone only prints the value and is allowed. Letter case is ignored because cvar_find
    // ignores it too: "MS_" reaches the same variables.
    return words.size() >= 2 && words[0].size() >= prefix.size() &&
           strncasecmp(words[0].c_str(), prefix.data(), prefix.size()) == 0;
}

// Runs at once, past the queue and its bounds; called from a handler, it still takes on the
// running line's context.
void Console::execute(std::string_view line, LineOrigin origin) { run_line(line, context_for(origin)); }

void Console::run_line(std::string_view line, Context context) {
    std::vector<std::string> words = tokenize_command(line);
    if (words.empty())
        return;
    // A handler may run further lines; keep the outer line's words and
    // context for later.
    Context outer_context = std::exchange(running_, std::move(context));
    bool outer_running = std::exchange(line_running_, true);
    // Commands are looked up first, so one hides a variable of the same name.
    auto command = commands_.find(words[0]);
    if (command != commands_.end()) {
        // Moving the words away and back keeps their storage, so argv pointers the outer handler
        // holds stay valid across a nested line.
        std::vector<std::string> outer = std::move(words_);
        words_ = words;
        Handler handler = command->second.handler; // the handler may re-register itself
        handler(words_);
        words_ = std::move(outer);
    } else if (ms_cvar *cvar = cvar_find(words[0])) {
        // Words after the second are ignored: a value with blanks needs quotes.
        if (words.size() == 1)
            printf("\"%s\" is \"%s\"\n", cvar->name, cvar->string);
        else if (running_.origin == LineOrigin::modification && sets_operator_setting(words))
            printf("devhost: %s not set: the ms_ settings are the operator's, and this line came from the game "
                   "folder (a cfg file it execs, a level terminal or a plug-in)\n",
                   cvar->name);
        else
            cvar_set(words[0], words[1]);
    } else {
        printf("Unknown command: %s\n", words[0].c_str());
    }
    running_ = std::move(outer_context);
    line_running_ = outer_running;
}

void Console::run_queue() {
    // The pass a wait stopped counts as its first frame.
    if (wait_passes_ > 0 && --wait_passes_ > 0)
        return;
    full_reported_ = false;
    // Bounded so that a command that queues itself cannot hang a frame.
    constexpr int max_lines_per_pass = 10000;
    // The queue is looked at anew for each line, so lines sent meanwhile run in this pass; what
    // lies beyond 10000 lines waits for the next.
    for (int n = 0; n < max_lines_per_pass && !pending_.empty() && wait_passes_ == 0; ++n) {
        // The line leaves the queue before it runs, since its handler may put others at the front.
        Line line = std::move(pending_.front());
        pending_.pop_front();
        pending_bytes_ -= line.text.size();
        // Each line starts its own run of insertions at the front.
        inserted_next_ = 0;
        run_line(line.text, std::move(line.context));
    }
    inserted_next_ = 0; // what frames send between passes goes first
}

const char *Console::argv(int i) const {
    if (i < 0 || i >= argc())
        return "";
    // The pointer lasts only while these words are the running command's; a caller that needs the
    // text longer must copy it.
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
        // The pointers are taken once both texts are in their final place on the heap.
        owned->record.name = owned->name.c_str();
        owned->record.string = owned->value.data();
        // atof reads the leading number: "1.5x" gives 1.5 and "abc" gives 0.
        owned->record.value = static_cast<float>(std::atof(owned->value.c_str()));
        owned->record.next = cvars_;
        cvars_ = &owned->record;
        owned_.push_back(std::move(owned));
        return cvars_;
    }
    for (auto &owned : owned_) {
        // The record's address tells whether the host made it.
        if (&owned->record == cvar) {
            owned->value = value;
            // The assignment may move the text, so the record's pointer is set again; the record
            // itself stays where it is.
            cvar->string = owned->value.data();
            cvar->value = static_cast<float>(std::atof(owned->value.c_str()));
            return cvar;
        }
    }
    // A plug-in's record: its text buffer is the plug-in's, so the host
    // keeps the text within the 256 bytes such records carry.
    constexpr size_t plugin_value_size = 256;
    // A value of 300 characters keeps its first 255, leaving a byte for the terminator.
    size_t n = std::min(value.size(), plugin_value_size - 1);
    std::memcpy(cvar->string, value.data(), n);
    cvar->string[n] = '\0';
    // Read from the stored text, so that number and text agree even after a cut.
    cvar->value = static_cast<float>(std::atof(cvar->string));
    return cvar;
}

void Console::cvar_register(ms_cvar *cvar) {
    // The first record of a name wins; a later one is not linked and changes nothing.
    if (!cvar || !cvar->name || cvar_find(cvar->name))
        return;
    cvar->next = cvars_;
    // The list holds the plug-in's own record, not a copy, so it must outlive its use here.
    cvars_ = cvar;
}

std::vector<const ms_cvar *> Console::cvars() const {
    std::vector<const ms_cvar *> all;
    for (const ms_cvar *c = cvars_; c; c = c->next)
        if (c->name)
            all.push_back(c);
    // The list itself runs from the newest variable to the oldest.
    std::sort(all.begin(), all.end(),
              [](const ms_cvar *a, const ms_cvar *b) { return strcasecmp(a->name, b->name) < 0; });
    return all;
}

float Console::cvar_float(std::string_view name) const {
    ms_cvar *cvar = cvar_find(name);
    // A missing variable reads as 0, the same as one set to 0; cvar_find tells them apart.
    return cvar ? cvar->value : 0.0f;
}

std::string Console::cvar_string(std::string_view name) const {
    ms_cvar *cvar = cvar_find(name);
    return cvar && cvar->string ? std::string(cvar->string) : std::string();
}

} // namespace devhost
