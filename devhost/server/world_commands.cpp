// world_commands.cpp - "fire" and "vgui_dashboard_response".
#include "server/world_commands.h"

#include "numbers.h"

#include <string>

namespace devhost {

namespace {

enum DashboardResponse { dashboard_solved = 0, dashboard_short_circuit = 1 };

// The name is for the log line only: a code such as 7 prints as "unknown answer" yet is still
// fired unchanged.
const char *response_name(int32_t code) {
    switch (code) {
    case dashboard_solved: return "solved";
    case dashboard_short_circuit: return "short circuit";
    default: return "unknown answer";
    }
}

} // namespace

// Both handlers keep references, so the world and the firing must outlive the commands registered
// here.
void register_world_commands(Console &console, World &world, TargetFiring &firing) {
    console.add_command("fire", [&console, &world, &firing](const std::vector<std::string> &words) {
        // Word 0 is the command itself. An empty name is stopped here because firing it would
        // match nothing and return 0.
        if (words.size() < 2 || words[1].empty()) {
            console.print("usage: fire <target>\n");
            return;
        }
        if (firing.fire(words[1].c_str(), world.world_entity(), 0, 0.0f) == 0)
            console.printf("devhost: fire: no entity is named \"%s\"\n", words[1].c_str());
    },
        "fire <target>: fires the target in the server's world, as a level's trigger does");
    console.add_command("vgui_dashboard_response", [&console, &world, &firing](const std::vector<std::string> &words) {
        int32_t puzzle = 0, code = 0;
        // The count is tested first, so words 1 and 2 exist when parsed; nothing is logged or
        // fired unless both are numbers.
        if (words.size() < 3 || !parse_int32(words[1], puzzle) || !parse_int32(words[2], code)) {
            console.print("usage: vgui_dashboard_response <puzzle> <code>\n");
            return;
        }
        console.printf("devhost: dashboard puzzle %d answered %d (%s)\n", puzzle, code, response_name(code));
        // Puzzle 3 with code 1 fires "dashboard_3", whose use function gets entity(0), the world,
        // as activator, then 1 and 0.
        const std::string target = "dashboard_" + std::to_string(puzzle);
        if (firing.fire(target.c_str(), world.world_entity(), code, 0.0f) == 0)
            console.printf("devhost: no entity is named \"%s\"\n", target.c_str());
    },
        "vgui_dashboard_response <puzzle> <code>: the dashboard's answer\n"
        "It is logged, then dashboard_<puzzle> is fired with the code.");
}

} // namespace devhost
