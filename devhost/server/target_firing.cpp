// target_firing.cpp - triggering entities by target name.
#include "server/target_firing.h"

#include <cstdio>

namespace devhost {

namespace {

// Restores the nesting depth however the firing ends.
class DepthGuard {
public:
    explicit DepthGuard(int &depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &depth_;
};

void toggle_door(World &world, int32_t index) {
    EntityState &s = world.state(index);
    ms_entity *door = world.entity(index);
    // The box's height is the distance moved: with mins.z 0 and maxs.z 96, a door at z 10 goes to
    // 106 when fired and back to 10 when fired again.
    float height = s.box.maxs.z - s.box.mins.z;
    Vec3 origin = from_floats(door->vars.origin);
    origin.z += s.open ? -height : height;
    s.open = !s.open;
    world.set_origin(door, origin);
}

} // namespace

int32_t TargetFiring::fire(const char *target, const ms_entity *activator, int32_t code, float value) {
    if (!target || !*target)
        return 0;
    // Sixteen firings may be under way inside each other; the seventeenth returns 0 before the
    // guard counts it.
    if (depth_ >= max_fire_depth) {
        console_.printf("devhost: fire_targets \"%s\" nested %d deep; not fired\n", target, depth_);
        return 0;
    }
    DepthGuard guard(depth_);
    int32_t fired = 0;
    // The search goes on from the record's index, so the loop survives a script that removes or
    // renames the entity just fired. An entity that gains the name at a higher index during the
    // loop is fired as well.
    for (const ms_entity *e = world_.find_by_string(nullptr, "targetname", target); e;
         e = world_.find_by_string(e, "targetname", target)) {
        use(world_.index_of(e), activator, code, value);
        ++fired;
    }
    return fired;
}

void TargetFiring::use(int32_t index, const ms_entity *activator, int32_t code, float value) {
    ms_entity *e = world_.entity(index);
    const char *classname = world_.text(e->vars.classname);
    int32_t activator_index = world_.index_of(activator);
    console_.printf("devhost: fire %s #%d (%s) by #%d, code %d, value %g\n", world_.text(e->vars.targetname), index,
                    classname, activator_index, code, static_cast<double>(value));
    if (std::string_view(classname) == "func_door")
        toggle_door(world_, index);
    // The level's own line runs next, before lines queued earlier (a config
    // file's later lines), as the firing's immediate consequence. The level
    // came with the modification, and so does its line.
    if (const std::string &command = world_.state(index).console_command; !command.empty())
        console_.insert_next(command, LineOrigin::modification);
    const std::string &function = world_.state(index).use_function;
    if (function.empty() || !run_)
        return;
    char code_text[256];
    std::snprintf(code_text, sizeof code_text, "%s(this, entity(%d), %d, %.9g)", function.c_str(),
                  activator_index < 0 ? 0 : activator_index, code, static_cast<double>(value));
    run_(index, code_text);
}

} // namespace devhost
