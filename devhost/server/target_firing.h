// target_firing.h - fire_targets in the dev host: triggering every entity of
// a target name.
//
// Each fired entity is logged on the console; a door ("func_door") opens or
// closes (moves up by its height, or back); an entity with a console command
// (level key "command") has it queued on the console; an entity with a use function
// has it run in the script VM on its behalf:
//   <use>(this, entity(<activator index>), <code>, <value>)
// That call may fire targets again. Nesting deeper than max_fire_depth is
// refused with a console message, so two entities that fire each other
// cannot recurse without end.
#pragma once

#include "console.h"
#include "server/world.h"

#include <cstdint>
#include <functional>
#include <string>

namespace devhost {

class TargetFiring {
public:
    // Runs code for an entity index in the VM (VM_Execute).
    using ScriptRunner = std::function<void(int32_t index, const std::string &code)>;

    static constexpr int max_fire_depth = 16;

    TargetFiring(World &world, Console &console) : world_(world), console_(console) {}

    void set_script_runner(ScriptRunner run) { run_ = std::move(run); }

    // Fires the targets of that name; the number of entities fired.
    int32_t fire(const char *target, const ms_entity *activator, int32_t code, float value);

private:
    void use(int32_t index, const ms_entity *activator, int32_t code, float value);

    World &world_;
    Console &console_;
    ScriptRunner run_;
    int depth_ = 0;
};

} // namespace devhost
