// api_descriptions.cpp - what each member of the script API does, in one
// line each. Keep the order of registration; the reference lists members in
// the order the binder registered them, not in this table's.
#include "reference/api_descriptions.h"

#include <cstring>

namespace script_reference {

namespace {

// Rows are joined to registered members by name alone, so a name must equal the string
// qualified_name() builds, such as "vector:dot" for a method and "vector.x" for a property.
// Parameter names are split at exactly ", ", and a form is paired with the registered form at the
// same position: MessageBox's "text, title, argument, style|text, title, style|text" gives forms
// of 4, 3 and 1 names. An empty piece is a form without parameters, so vector's "|n|x, y, z|v" is
// four forms of 0, 1, 3 and 1. The text must hold no line break, because lua_callable() puts "---"
// before it only once.
const description table[] = {
    // ---- global functions
    {"SetBits", "bits, mask", "", "bits OR mask."},
    {"ClearBits", "bits, mask", "", "bits AND NOT mask."},
    {"CheckBits", "bits, mask", "", "true when bits AND mask is not 0."},
    {"ConPrint", "text", "", "Prints the text and a line end on the server console."},
    {"CenterPrint", "text", "", "Shows the text in the middle of every player's screen."},
    {"SetTimer", "name, interval", "",
     "Calls the global function `name` every `interval` seconds (one such timer; a new call replaces it)."},
    {"IsNullEntity", "ent", "", "true when the entity value names no entity."},
    {"FindEntityByString", "start, field, value", "found",
     "The next entity after `start` (null: from the first) whose text field `field` equals `value`; null when none."},
    {"FindEntityByTargetname", "start, name", "found", "FindEntityByString with the field \"targetname\"."},
    {"FindEntityByClassname", "start, name", "found", "FindEntityByString with the field \"classname\"."},
    {"FindEntityInSphere", "start, centre, radius", "found",
     "The next entity after `start` within `radius` units of `centre`; null when none."},
    {"TraceLine", "start, finish, flags, ignore", "trace",
     "Traces a line from start to finish, passing through `ignore`; flags 1, 2 and 4 select the game's trace options."},
    {"TraceHull", "start, finish, flags, hull, ignore", "trace",
     "Traces a hull of the given size number from start to finish, with TraceLine's flags."},
    {"AngleVectors", "angles", "forward, right, up", "The three direction vectors of the angles."},
    {"GetAttachment", "ent, attachment", "origin, angles",
     "Position and angles of a model attachment; two zero vectors for a null entity."},
    {"FireTargets", "target, activator, code, value|target, activator, code", "result",
     "Fires the entities named `target` now; 0 without calling the game for a null activator."},
    {"FireTargetsDelayed", "target, activator, code, value, delay|target, activator, code, delay", "",
     "Fires the entities named `target` after `delay` seconds; saved with the game."},
    {"CallFunction", "name, delay", "",
     "Calls the global function `name` once after `delay` seconds (at once below 0.0001)."},
    {"EntIsOnFloor", "ent", "", "true when the entity stands on the floor; false for a null entity."},
    {"DropToFloor", "ent", "", "Drops the entity to the floor below it; true when the game says it landed; false for a null entity."},
    {"SetOrigin", "ent, origin", "", "Moves the entity to `origin` through the game, which relinks it in the world."},
    {"TraceTexture", "ent, start, finish", "texture",
     "The name of the texture the line from start to finish hits on `ent` (the world for null); nil when none."},
    {"PointContents", "point", "contents", "The contents code of the world at `point` (empty, solid, water...)."},
    {"SetClientMaxspeed", "ent, speed", "", "Sets a player's highest running speed."},
    {"IsInWorld", "ent", "", "true when the game counts the entity as in the world; false for a null entity."},
    {"EnterWorld", "ent", "", "Puts the entity back into the world."},
    {"LeaveWorld", "ent", "", "Takes the entity out of the world without removing it."},
    {"ShowMessage", "text|text, recipient", "",
     "Shows the text to every player, or to `recipient` alone."},
    {"MessageBox", "text, title, argument, style|text, title, style|text", "",
     "Opens a message box: text and title are string-package keys, `argument` fills a %s in the text; "
     "style adds 2 Yes/No, 4 OK/Cancel, 8, 16 or 32 an icon (1: OK alone)."},

    // ---- globalvars
    {"globalvars", "", "", "A view of the game's global values, read when a property is read."},
    {"globalvars.time", "", "", "The game time in seconds."},
    {"globalvars.frametime", "", "", "The length of the current server frame in seconds."},
    {"globalvars.deathmatch", "", "", "1 in a deathmatch game, else 0 (0 is true in Lua: compare with 1)."},
    {"globalvars.coop", "", "", "1 in a cooperative game, else 0."},
    {"globalvars.teamplay", "", "", "1 in a team game, else 0."},
    {"globalvars.maxClients", "", "", "The most players the server takes."},
    {"globalvars.maxEntities", "", "", "The most entities the server holds."},
    {"globalvars.numEntities", "", "", "The number of entities now."},
    {"globalvars.mapname", "", "", "The name of the current map."},

    // ---- vector
    {"vector", "|n|x, y, z|v", "",
     "Three numbers: a position, direction, angle or colour. vector() is (0, 0, 0), vector(n) is (n, n, n)."},
    {"vector.x", "", "", "The first component."},
    {"vector.y", "", "", "The second component."},
    {"vector.z", "", "", "The third component."},
    {"vector:length", "", "", "The length."},
    {"vector:normalize", "", "", "A new vector of length 1 in the same direction; (0, 0, 1) for the zero vector."},
    {"vector:length2d", "", "", "The length of (x, y)."},
    {"vector:dot", "v", "", "The dot product."},
    {"vector:cross", "v", "", "The cross product, a new vector."},
    {"vector.__add", "n|v", "", "v + n adds n to each component; v + w adds componentwise."},
    {"vector.__sub", "n|v", "", "v - n subtracts n from each component; v - w subtracts componentwise."},
    {"vector.__mul", "n", "", "v * n multiplies each component by the number n."},
    {"vector.__div", "n", "", "v / n divides each component by the number n."},
    {"vector.__eq", "v", "", "v == w when all three components are exactly equal."},
    {"vector.__tostring", "", "", "tostring(v) gives (x,y,z), such as (1,2.5,0)."},

    // ---- cvar
    {"cvar", "name|name, value|name, text", "",
     "A console variable by name, made when missing; with a value or text it is also set to it. "
     "A name of more than 255 characters makes no variable (a VM error; one the host has is still found). "
     "The ms_ variables belong to the server operator: a script may read them but not set or create them (a script error)."},
    {"cvar.value", "", "", "The variable's number (0 without one); writing sets its text too."},
    {"cvar.string", "", "", "The variable's text (\"\" without one; at most 255 characters kept); writing sets its number too."},

    // ---- traceline
    {"traceline", "|trace", "", "The result of TraceLine or TraceHull; traceline() is an empty one."},
    {"traceline.allsolid", "", "", "1 when the whole trace was inside something solid."},
    {"traceline.startlsolid", "", "", "1 when the trace started inside something solid."},
    {"traceline.inopen", "", "", "1 when the trace ended in the open."},
    {"traceline.inwater", "", "", "1 when the trace ended in water."},
    {"traceline.fraction", "", "", "How far the trace got, 0 to 1 (1: nothing hit)."},
    {"traceline.endpos", "", "", "Where the trace ended."},
    {"traceline.plane_dist", "", "", "The distance of the hit plane from the origin."},
    {"traceline.plane_normal", "", "", "The normal of the hit plane."},
    {"traceline.ent", "", "", "The entity hit; null for none or the world."},
    {"traceline.hitgroup", "", "", "The hit group of the model that was hit."},

    // ---- entity
    {"entity", "|index|other", "",
     "A reference to a map entity: entity() and entity(0) are null, entity(i) the entity of index i."},
    {"entity.classname", "", "", "The entity's class name."},
    {"entity.targetname", "", "", "The entity's name, which targets and searches use."},
    {"entity.target", "", "", "The name of the entities it fires."},
    {"entity.netname", "", "", "The entity's net name."},
    {"entity.health", "", "", "Health."},
    {"entity.armorvalue", "", "", "Armour."},
    {"entity.origin", "", "", "Position (a copy: assign a whole vector to move it; not relinked, see SetOrigin)."},
    {"entity.angles", "", "", "Orientation."},
    {"entity.v_angle", "", "", "A player's view angles; writing also makes the engine apply them."},
    {"entity.flags", "", "", "The engine's flag bits (see SetBits, ClearBits, CheckBits)."},
    {"entity.effects", "", "", "Effect bits."},
    {"entity.flags2", "", "", "The game's second set of flag bits."},
    {"entity.velocity", "", "", "Velocity in units per second."},
    {"entity.movedir", "", "", "Movement direction of doors and platforms."},
    {"entity.speed", "", "", "Movement speed."},
    {"entity.globalname", "", "", "The name that carries the entity across levels."},
    {"entity.model", "", "", "The model's file name."},
    {"entity.message", "", "", "The entity's message text."},
    {"entity.avelocity", "", "", "Turning speed in degrees per second."},
    {"entity.movetype", "", "", "How the engine moves it."},
    {"entity.solid", "", "", "How solid it is."},
    {"entity.body", "", "", "Body group of the model."},
    {"entity.skin", "", "", "Skin of the model."},
    {"entity.scale", "", "", "Model scale."},
    {"entity.rendermode", "", "", "Render mode."},
    {"entity.renderamt", "", "", "Render amount (opacity)."},
    {"entity.rendercolor", "", "", "Render colour."},
    {"entity.renderfx", "", "", "Render effect."},
    {"entity.takedamage", "", "", "Whether and how it takes damage (a whole number)."},
    {"entity.deadflag", "", "", "Dead state."},
    {"entity.view_ofs", "", "", "Eye position relative to the origin."},
    {"entity.max_health", "", "", "Most health."},
    {"entity.impulse", "", "", "A player's impulse command."},
    {"entity.team", "", "", "Team number."},
    {"entity.__tostring", "", "",
     "tostring(e) gives (entity[index]: classname=\"...\", targetname=\"...\"), or (entity[???]: nil)."},

    // ---- game flags
    {"flags.SetBool", "name, value|name, value, expiration", "",
     "Sets a game flag to 1 or 0; an expiration of 1 or more lets RemoveExpired remove it."},
    {"flags.SetInteger", "name, value|name, value, expiration", "", "Sets a game flag to a whole number."},
    {"flags.GetBool", "name", "", "true when the flag's value is above 0; false for a flag not set."},
    {"flags.GetInteger", "name", "", "The flag's value; 0 for a flag not set."},
    {"flags.RemoveExpired", "n", "removed",
     "Removes every flag whose expiration is 1 to n; the number removed."},
    {"flags.GetExpiration", "name", "", "The flag's expiration; 0 for never or a flag not set."},
};

} // namespace

// The span views the static array itself and takes its length from it, so a new row needs no count
// changed and the view stays valid for the whole run. main() hands it to problems(), which
// compares it with the registration in both directions. There a row with empty text counts as no
// description, a property's params must be empty, and the names in each form must be as many as
// its parameters. The names in results serve every form and are counted against each one; empty
// results skip that check and leave the kinds unnamed in signatures.
std::span<const description> descriptions() { return table; }

// Whole strings are compared byte by byte, so case and separator count: "vector.length" does not
// find "vector:length", which is why help() swaps the first '.' for ':' and settles on a
// registered entry before any text is looked up. `name` must be a terminated string and not null,
// since strcmp reads it. The result points into the static table: the caller must not free it, and
// it outlives the string passed in. param_names(), result_names() and text_of() each search anew
// with the entry's qualified name and test the result for null before they read a field.
const description *find_description(const char *name) {
    // The loop variable has to be a reference, because its address is what the caller gets; with a
    // copy the pointer would dangle once the function returned. The first match wins, whereas
    // problems() keeps the last row that matches, so a name must stand in the table once, or the
    // row that is checked is not the row that is printed. A name that begins another is no
    // obstacle: a search for "vector:dot" passes "vector", "vector.x" and the rows after them,
    // since strcmp gives 0 only when both strings end together. The order of rows therefore has no
    // effect on the result.
    for (const description &d : table)
        if (std::strcmp(d.name, name) == 0)
            return &d;
    // Null is an ordinary answer for which the writers have substitutes: param_names() numbers the
    // parameters from 1, so an undescribed function of two parameters shows arg1 and arg2,
    // result_names() leaves the names empty so that only the kinds are printed, and text_of()
    // gives "". The command-line tool does not get as far as printing these, because problems()
    // reports the missing description first and main() returns 1 before it writes a file. Code
    // that calls help(), markdown() or lua_annotations() without that check gets the substitutes
    // in its output.
    return nullptr;
}

} // namespace script_reference
