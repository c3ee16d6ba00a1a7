// script_help_command.cpp - the "script_help" console command.
#include "server/script_help_command.h"

#include "console.h"

#include "reference/script_reference.h"

namespace devhost {

namespace {

// Collected on first use: it registers the whole API into a state of its own.
const std::vector<script_reference::entry> &script_api() {
    static const std::vector<script_reference::entry> api = script_reference::collect();
    return api;
}

} // namespace

void register_script_help_command(Console &console) {
    console.add_command("script_help", [&console](const std::vector<std::string> &words) {
        std::string name = words.size() > 1 ? words[1] : "";
        std::string text = script_reference::help(script_api(), name);
        if (text.empty())
            console.printf("script_help: \"%s\" is not a name of the script API (script_help lists them)\n",
                           name.c_str());
        else
            console.print(text);
    },
        "script_help [name]: the script reference of one API name, or the list of all names\n"
        "A class name shows the class with its members.");
}

} // namespace devhost
