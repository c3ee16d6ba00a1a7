// api_examples.cpp - the script reference's examples (api_examples.h).
#include "reference/api_examples.h"

#include <cstring>

namespace script_reference {
namespace {

// Each code string is written out as it stands, so its last line needs its '\n':
// markdown_example() puts the closing fence directly after it, and without the line end the fence
// would join the last Lua line. lua_example() splits at '\n', drops empty lines and puts "---"
// before the others. Properties and operators need no row, as example_problems() skips them, but
// functions, methods and constructors do. Asserted numbers must hold in the world the scripts run
// in: RemoveExpired(5) gives 1 because short_lived, with expiration 3, is the one flag in the
// range 1 to 5.
const example table[] = {
    // ---- global functions
    {"SetBits", "local bits = SetBits(1, 4)\nassert(bits == 5)\n"},
    {"ClearBits", "assert(ClearBits(7, 2) == 5)\n"},
    {"CheckBits", "assert(CheckBits(5, 4) == true)\nassert(CheckBits(5, 2) == false)\n"},
    {"ConPrint", "ConPrint(\"the level has started\")\n"},
    {"CenterPrint", "CenterPrint(\"Find the key\")\n"},
    {"SetTimer", "count = 0\nfunction Tick() count = count + 1 end\nSetTimer(\"Tick\", 0.5) -- Tick runs every half second\n"},
    {"IsNullEntity",
     "assert(IsNullEntity(FindEntityByTargetname(nil, \"nobody\")))\n"
     "assert(not IsNullEntity(FindEntityByTargetname(nil, \"hero\")))\n"},
    {"FindEntityByString", "local dog = FindEntityByString(nil, \"classname\", \"monster_dog\")\nassert(dog.targetname == \"rex\")\n"},
    {"FindEntityByTargetname", "local hero = FindEntityByTargetname(nil, \"hero\")\nassert(hero.netname == \"Ada\")\n"},
    {"FindEntityByClassname",
     "local lights = 0\nlocal light = FindEntityByClassname(nil, \"light\")\n"
     "while not IsNullEntity(light) do\n  lights = lights + 1\n  light = FindEntityByClassname(light, \"light\")\nend\n"
     "assert(lights == 2)\n"},
    {"FindEntityInSphere",
     "local hero = FindEntityByTargetname(nil, \"hero\")\nlocal near = FindEntityInSphere(nil, hero.origin, 150)\n"
     "while not IsNullEntity(near) do\n  ConPrint(\"near the hero: \" .. near.classname)\n"
     "  near = FindEntityInSphere(near, hero.origin, 150)\nend\n"},
    {"TraceLine",
     "local hero = FindEntityByTargetname(nil, \"hero\")\n"
     "local trace = TraceLine(hero.origin, hero.origin + vector(1000, 0, 0), 1, hero)\n"
     "assert(trace.fraction > 0 and trace.fraction <= 1)\n"},
    {"TraceHull",
     "local hero = FindEntityByTargetname(nil, \"hero\")\n"
     "local down = TraceHull(hero.origin, hero.origin - vector(0, 0, 500), 0, 1, hero)\n"
     "ConPrint(\"a standing hull lands at \" .. tostring(down.endpos))\n"},
    {"AngleVectors",
     "local forward, right, up = AngleVectors(vector(0, 90, 0))\n"
     "assert(math.abs(forward.y - 1) < 0.001 and math.abs(up.z - 1) < 0.001)\n"},
    {"GetAttachment",
     "local hero = FindEntityByTargetname(nil, \"hero\")\nlocal hand, angles = GetAttachment(hero, 0)\n"
     "ConPrint(\"the hand is at \" .. tostring(hand))\n"},
    {"FireTargets",
     "local hero = FindEntityByTargetname(nil, \"hero\")\nassert(FireTargets(\"rex\", hero, 1, 0) == 1)\n"
     "assert(FireTargets(\"rex\", entity(), 1) == 0) -- a null activator fires nothing\n"},
    {"FireTargetsDelayed",
     "local hero = FindEntityByTargetname(nil, \"hero\")\nFireTargetsDelayed(\"rex\", hero, 1, 2.0) -- in two seconds\n"},
    {"CallFunction", "function Later() ConPrint(\"a second later\") end\nCallFunction(\"Later\", 1.0)\n"},
    {"EntIsOnFloor", "local crate = FindEntityByTargetname(nil, \"crate\")\nConPrint(\"on the floor: \" .. tostring(EntIsOnFloor(crate)))\n"},
    {"DropToFloor",
     "local crate = FindEntityByTargetname(nil, \"crate\")\ncrate.origin = crate.origin + vector(0, 0, 64)\n"
     "ConPrint(\"landed: \" .. tostring(DropToFloor(crate)) .. \" at \" .. tostring(crate.origin))\n"},
    {"SetOrigin",
     "local crate = FindEntityByTargetname(nil, \"crate\")\nSetOrigin(crate, vector(150, 100, 0))\n"
     "assert(crate.origin == vector(150, 100, 0))\n"},
    {"TraceTexture",
     "local gate = FindEntityByTargetname(nil, \"gate\")\n"
     "local texture = TraceTexture(gate, vector(0, 0, 50), vector(400, 0, 50))\n"
     "ConPrint(\"the gate is made of \" .. tostring(texture))\n"},
    {"PointContents", "local CONTENTS_WATER = -3\nassert(PointContents(vector(0, 400, 10)) == CONTENTS_WATER)\n"},
    {"SetClientMaxspeed", "local hero = FindEntityByTargetname(nil, \"hero\")\nSetClientMaxspeed(hero, 270)\n"},
    {"IsInWorld", "local crate = FindEntityByTargetname(nil, \"crate\")\nassert(IsInWorld(crate))\n"},
    {"EnterWorld",
     "local crate = FindEntityByTargetname(nil, \"crate\")\nLeaveWorld(crate)\nEnterWorld(crate)\nassert(IsInWorld(crate))\n"},
    {"LeaveWorld", "local crate = FindEntityByTargetname(nil, \"crate\")\nLeaveWorld(crate)\nassert(not IsInWorld(crate))\n"},
    {"ShowMessage",
     "ShowMessage(\"The gate is locked\")\n"
     "ShowMessage(\"You hear a dog\", FindEntityByTargetname(nil, \"hero\"))\n"},
    {"MessageBox",
     "-- keys of the GameUI string package; 32: the information icon\n"
     "MessageBox(\"COURTYARD_DONE\", \"COURTYARD_TITLE\", \"Ada\", 32)\n"
     "MessageBox(\"COURTYARD_ALARM\")\n"},

    // ---- the flags table
    {"flags.SetBool", "flags.SetBool(\"gate_open\", true)\nassert(flags.GetBool(\"gate_open\"))\n"},
    {"flags.SetInteger", "flags.SetInteger(\"keys_found\", 2)\nassert(flags.GetInteger(\"keys_found\") == 2)\n"},
    {"flags.GetBool", "assert(flags.GetBool(\"never_set\") == false)\n"},
    {"flags.GetInteger", "flags.SetInteger(\"visits\", flags.GetInteger(\"visits\") + 1)\n"},
    {"flags.RemoveExpired",
     "flags.SetInteger(\"short_lived\", 1, 3)\nassert(flags.GetExpiration(\"short_lived\") == 3)\n"
     "assert(flags.RemoveExpired(5) == 1)\nassert(flags.GetInteger(\"short_lived\") == 0)\n"},
    {"flags.GetExpiration", "flags.SetInteger(\"forever\", 7)\nassert(flags.GetExpiration(\"forever\") == 0)\n"},

    // ---- classes and methods
    {"globalvars",
     "local g = globalvars()\nConPrint(\"map \" .. g.mapname .. \", time \" .. g.time)\n"
     "if g.deathmatch == 1 then ConPrint(\"deathmatch\") end\n"},
    {"vector",
     "local v = vector(1, 2, 3)\nassert(v.x == 1 and v.z == 3)\nassert(v + vector(1) == vector(2, 3, 4))\n"
     "assert(v * 2 == vector(2, 4, 6))\nassert(tostring(vector()) == \"(0,0,0)\")\n"},
    {"vector:length", "assert(vector(3, 4, 0):length() == 5)\n"},
    {"vector:normalize", "assert(vector(0, 0, 9):normalize() == vector(0, 0, 1))\n"},
    {"vector:length2d", "assert(vector(3, 4, 12):length2d() == 5)\n"},
    {"vector:dot", "assert(vector(1, 2, 3):dot(vector(4, 5, 6)) == 32)\n"},
    {"vector:cross", "assert(vector(1, 0, 0):cross(vector(0, 1, 0)) == vector(0, 0, 1))\n"},
    {"cvar",
     "local difficulty = cvar(\"courtyard_difficulty\", 2) -- made and set to 2\n"
     "assert(difficulty.value == 2 and difficulty.string == \"2.000000\")\n"
     "local greeting = cvar(\"courtyard_greeting\", \"welcome\")\n"
     "greeting.string = \"hello\"\nassert(cvar(\"courtyard_greeting\").string == \"hello\")\n"},
    {"traceline",
     "local hero = FindEntityByTargetname(nil, \"hero\")\n"
     "local trace = TraceLine(hero.origin, hero.origin + vector(0, 0, -100), 0, hero)\n"
     "ConPrint(\"hit \" .. tostring(trace.ent) .. \" at \" .. tostring(trace.endpos) .. \", fraction \" .. trace.fraction)\n"
     "assert(traceline().fraction == 0)\n"},
    {"entity",
     "local hero = entity(1)\nassert(hero.classname == \"player\")\nhero.health = hero.health - 10\n"
     "assert(hero.health == 90)\nassert(IsNullEntity(entity()))\nConPrint(tostring(hero))\n"},
};

} // namespace

// The length comes from the array, so a new row is included without further change, and the view
// stays valid for the whole run. example_problems() takes such a span and checks it both ways: a
// function, method or class without a row is reported, and so is a row whose name is not
// registered. A row with an empty code string counts as missing.
std::span<const example> examples() { return table; }

// Names are matched exactly as in find_description(), so an entry's qualified name serves both
// tables: "vector:length" finds the method's example and "vector" the class's. `name` must be a
// terminated string and not null. The caller gets the code alone, not the row, as a pointer to a
// string literal that it must neither change nor free. markdown_example() and lua_example() are
// the callers, and both test for null before they write anything.
const char *find_example(const char *name) {
    // The search runs from the top and stops at the first equal name, so a second row of the same
    // name would never be printed, though example_problems() would accept it. Returning e.code
    // hands out the literal's address and not that of the row, so the pointer does not depend on
    // the loop variable.
    for (const example &e : table)
        if (std::strcmp(e.name, name) == 0)
            return e.code;
    // A missing example is no error here: the writers then leave out the whole code block, fences
    // included, and go on with the rest of the entry. Omissions come to light only through
    // example_problems(), which main() does not call, so the tool itself writes its files without
    // a word about them.
    return nullptr;
}

} // namespace script_reference
