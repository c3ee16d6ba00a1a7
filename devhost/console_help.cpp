// console_help.cpp - "help [command]" and "cvarlist [prefix]".
#include "console_help.h"

#include "console.h"

#include <string>
#include <strings.h>
#include <vector>

namespace devhost {

namespace {

// Without a newline, find gives npos and substr returns the whole text; an empty text stays empty.
std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

void list_commands(Console &console) {
    console.print("Commands (\"help <command>\" tells more, \"cvarlist\" lists the console variables):\n");
    for (const std::string &name : console.command_names()) {
        // A help text begins with the command's own name ("quit: ends the dev host..."), so it is
        // printed alone; the bare name stands in only when there is no text.
        std::string help = first_line(console.command_help(name));
        if (help.empty())
            console.printf("  %s\n", name.c_str());
        else
            console.printf("  %s\n", help.c_str());
    }
}

// Commands are looked up first, so a variable sharing a command's name is not shown here.
void explain(Console &console, const std::string &name) {
    if (console.has_command(name)) {
        std::string help = console.command_help(name);
        if (help.empty())
            console.printf("%s: a plug-in's command; it came without a help text\n", name.c_str());
        else
            console.printf("%s\n", help.c_str());
    } else if (const ms_cvar *cvar = console.cvar_find(name)) {
        // A variable's string may be null, which "%s" must not be given.
        console.printf("\"%s\" is \"%s\": a console variable (\"%s <value>\" sets it)\n", cvar->name,
                       cvar->string ? cvar->string : "", cvar->name);
    } else {
        console.printf("help: no command or variable \"%s\" (\"help\" lists the commands)\n", name.c_str());
    }
}

void list_cvars(Console &console, const std::string &prefix) {
    const std::vector<const ms_cvar *> all = console.cvars();
    size_t shown = 0;
    for (const ms_cvar *cvar : all) {
        // Comparing just the prefix's length makes "MS_" match "ms_debug_port". An empty prefix
        // compares zero characters and so lets every variable through; a name shorter than the
        // prefix differs at its terminating zero.
        if (strncasecmp(cvar->name, prefix.c_str(), prefix.size()) != 0)
            continue;
        console.printf("  %s \"%s\"\n", cvar->name, cvar->string ? cvar->string : "");
        ++shown;
    }
    // With 40 variables and 3 matches this prints "3 of 40"; without a prefix both numbers would
    // be equal, so one is enough.
    if (prefix.empty())
        console.printf("%zu console variables\n", shown);
    else
        console.printf("%zu of %zu console variables begin with \"%s\"\n", shown, all.size(), prefix.c_str());
}

} // namespace

// Both lambdas keep a reference to the console, so it must outlive them and stay at the same
// address.
void register_help_commands(Console &console) {
    console.add_command(
        "help",
        [&console](const std::vector<std::string> &words) {
            // words[0] is the command itself, so an argument means at least two words; further
            // ones are ignored.
            if (words.size() < 2)
                list_commands(console);
            else
                explain(console, words[1]);
        },
        "help [command]: lists the commands, or tells what one command (or variable) does");
    console.add_command(
        "cvarlist",
        [&console](const std::vector<std::string> &words) { list_cvars(console, words.size() >= 2 ? words[1] : ""); },
        "cvarlist [prefix]: lists the console variables and their values\n"
        "With a prefix, only those whose names begin with it (letter case ignored).");
}

} // namespace devhost
