---@meta
-- Nightwell script API 1.0.0, for Lua language servers. Generated from the scripting
-- library's own registration (script_reference); do not edit by hand.

---A view of the game's global values, read when a property is read.
---
---```lua
---local g = globalvars()
---ConPrint("map " .. g.mapname .. ", time " .. g.time)
---if g.deathmatch == 1 then ConPrint("deathmatch") end
---```
---@class globalvars
---@field time number (read-only) The game time in seconds.
---@field frametime number (read-only) The length of the current server frame in seconds.
---@field deathmatch integer (read-only) 1 in a deathmatch game, else 0 (0 is true in Lua: compare with 1).
---@field coop integer (read-only) 1 in a cooperative game, else 0.
---@field teamplay integer (read-only) 1 in a team game, else 0.
---@field maxClients integer (read-only) The most players the server takes.
---@field maxEntities integer (read-only) The most entities the server holds.
---@field numEntities integer (read-only) The number of entities now.
---@field mapname string? (read-only) The name of the current map.
---@overload fun(): globalvars
globalvars = {}

---Three numbers: a position, direction, angle or colour. vector() is (0, 0, 0), vector(n) is (n, n, n).
---
---```lua
---local v = vector(1, 2, 3)
---assert(v.x == 1 and v.z == 3)
---assert(v + vector(1) == vector(2, 3, 4))
---assert(v * 2 == vector(2, 4, 6))
---assert(tostring(vector()) == "(0,0,0)")
---```
---@class vector
---@field x number The first component.
---@field y number The second component.
---@field z number The third component.
---@operator add(number): vector
---@operator add(vector): vector
---@operator sub(number): vector
---@operator sub(vector): vector
---@operator mul(number): vector
---@operator div(number): vector
---@overload fun(): vector
---@overload fun(n: number): vector
---@overload fun(x: number, y: number, z: number): vector
---@overload fun(v: vector): vector
vector = {}

---The length.
---
---```lua
---assert(vector(3, 4, 0):length() == 5)
---```
---@return number
function vector:length() end

---A new vector of length 1 in the same direction; (0, 0, 1) for the zero vector.
---
---```lua
---assert(vector(0, 0, 9):normalize() == vector(0, 0, 1))
---```
---@return vector
function vector:normalize() end

---The length of (x, y).
---
---```lua
---assert(vector(3, 4, 12):length2d() == 5)
---```
---@return number
function vector:length2d() end

---The dot product.
---
---```lua
---assert(vector(1, 2, 3):dot(vector(4, 5, 6)) == 32)
---```
---@param v vector
---@return number
function vector:dot(v) end

---The cross product, a new vector.
---
---```lua
---assert(vector(1, 0, 0):cross(vector(0, 1, 0)) == vector(0, 0, 1))
---```
---@param v vector
---@return vector
function vector:cross(v) end

---A console variable by name, made when missing; with a value or text it is also set to it. A name of more than 255 characters makes no variable (a VM error; one the host has is still found). The ms_ variables belong to the server operator: a script may read them but not set or create them (a script error).
---
---```lua
---local difficulty = cvar("courtyard_difficulty", 2) -- made and set to 2
---assert(difficulty.value == 2 and difficulty.string == "2.000000")
---local greeting = cvar("courtyard_greeting", "welcome")
---greeting.string = "hello"
---assert(cvar("courtyard_greeting").string == "hello")
---```
---@class cvar
---@field value number The variable's number (0 without one); writing sets its text too.
---@field string string? The variable's text ("" without one; at most 255 characters kept); writing sets its number too.
---@overload fun(name: string): cvar
---@overload fun(name: string, value: number): cvar
---@overload fun(name: string, text: string): cvar
cvar = {}

---The result of TraceLine or TraceHull; traceline() is an empty one.
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---local trace = TraceLine(hero.origin, hero.origin + vector(0, 0, -100), 0, hero)
---ConPrint("hit " .. tostring(trace.ent) .. " at " .. tostring(trace.endpos) .. ", fraction " .. trace.fraction)
---assert(traceline().fraction == 0)
---```
---@class traceline
---@field allsolid integer (read-only) 1 when the whole trace was inside something solid.
---@field startlsolid integer (read-only) 1 when the trace started inside something solid.
---@field inopen integer (read-only) 1 when the trace ended in the open.
---@field inwater integer (read-only) 1 when the trace ended in water.
---@field fraction number (read-only) How far the trace got, 0 to 1 (1: nothing hit).
---@field endpos vector (read-only) Where the trace ended.
---@field plane_dist number (read-only) The distance of the hit plane from the origin.
---@field plane_normal vector (read-only) The normal of the hit plane.
---@field ent entity (read-only) The entity hit; null for none or the world.
---@field hitgroup integer (read-only) The hit group of the model that was hit.
---@overload fun(): traceline
---@overload fun(trace: traceline): traceline
traceline = {}

---A reference to a map entity: entity() and entity(0) are null, entity(i) the entity of index i.
---
---```lua
---local hero = entity(1)
---assert(hero.classname == "player")
---hero.health = hero.health - 10
---assert(hero.health == 90)
---assert(IsNullEntity(entity()))
---ConPrint(tostring(hero))
---```
---@class entity
---@field classname string? (read-only) The entity's class name.
---@field targetname string? The entity's name, which targets and searches use.
---@field target string? The name of the entities it fires.
---@field netname string? The entity's net name.
---@field health number Health.
---@field armorvalue number Armour.
---@field origin vector Position (a copy: assign a whole vector to move it; not relinked, see SetOrigin).
---@field angles vector Orientation.
---@field v_angle vector A player's view angles; writing also makes the engine apply them.
---@field flags integer The engine's flag bits (see SetBits, ClearBits, CheckBits).
---@field effects integer Effect bits.
---@field flags2 integer The game's second set of flag bits.
---@field velocity vector Velocity in units per second.
---@field movedir vector Movement direction of doors and platforms.
---@field speed number Movement speed.
---@field globalname string? (read-only) The name that carries the entity across levels.
---@field model string? (read-only) The model's file name.
---@field message string? The entity's message text.
---@field avelocity vector Turning speed in degrees per second.
---@field movetype integer How the engine moves it.
---@field solid integer How solid it is.
---@field body integer Body group of the model.
---@field skin integer Skin of the model.
---@field scale number Model scale.
---@field rendermode integer Render mode.
---@field renderamt number Render amount (opacity).
---@field rendercolor vector Render colour.
---@field renderfx integer Render effect.
---@field takedamage integer Whether and how it takes damage (a whole number).
---@field deadflag integer Dead state.
---@field view_ofs vector Eye position relative to the origin.
---@field max_health number Most health.
---@field impulse integer A player's impulse command.
---@field team integer Team number.
---@overload fun(): entity
---@overload fun(index: integer): entity
---@overload fun(other: entity): entity
entity = {}

---The entity that code run on its behalf belongs to.
---@type entity
this = nil

---bits OR mask.
---
---```lua
---local bits = SetBits(1, 4)
---assert(bits == 5)
---```
---@param bits integer
---@param mask integer
---@return integer
function SetBits(bits, mask) end

---bits AND NOT mask.
---
---```lua
---assert(ClearBits(7, 2) == 5)
---```
---@param bits integer
---@param mask integer
---@return integer
function ClearBits(bits, mask) end

---true when bits AND mask is not 0.
---
---```lua
---assert(CheckBits(5, 4) == true)
---assert(CheckBits(5, 2) == false)
---```
---@param bits integer
---@param mask integer
---@return boolean
function CheckBits(bits, mask) end

---Prints the text and a line end on the server console.
---
---```lua
---ConPrint("the level has started")
---```
---@param text string?
function ConPrint(text) end

---Shows the text in the middle of every player's screen.
---
---```lua
---CenterPrint("Find the key")
---```
---@param text string?
function CenterPrint(text) end

---Calls the global function `name` every `interval` seconds (one such timer; a new call replaces it).
---
---```lua
---count = 0
---function Tick() count = count + 1 end
---SetTimer("Tick", 0.5) -- Tick runs every half second
---```
---@param name string?
---@param interval number
function SetTimer(name, interval) end

---true when the entity value names no entity.
---
---```lua
---assert(IsNullEntity(FindEntityByTargetname(nil, "nobody")))
---assert(not IsNullEntity(FindEntityByTargetname(nil, "hero")))
---```
---@param ent entity
---@return boolean
function IsNullEntity(ent) end

---The next entity after `start` (null: from the first) whose text field `field` equals `value`; null when none.
---
---```lua
---local dog = FindEntityByString(nil, "classname", "monster_dog")
---assert(dog.targetname == "rex")
---```
---@param start entity?
---@param field string?
---@param value string?
---@return entity found
function FindEntityByString(start, field, value) end

---FindEntityByString with the field "targetname".
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---assert(hero.netname == "Ada")
---```
---@param start entity?
---@param name string?
---@return entity found
function FindEntityByTargetname(start, name) end

---FindEntityByString with the field "classname".
---
---```lua
---local lights = 0
---local light = FindEntityByClassname(nil, "light")
---while not IsNullEntity(light) do
---  lights = lights + 1
---  light = FindEntityByClassname(light, "light")
---end
---assert(lights == 2)
---```
---@param start entity?
---@param name string?
---@return entity found
function FindEntityByClassname(start, name) end

---The next entity after `start` within `radius` units of `centre`; null when none.
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---local near = FindEntityInSphere(nil, hero.origin, 150)
---while not IsNullEntity(near) do
---  ConPrint("near the hero: " .. near.classname)
---  near = FindEntityInSphere(near, hero.origin, 150)
---end
---```
---@param start entity?
---@param centre vector
---@param radius number
---@return entity found
function FindEntityInSphere(start, centre, radius) end

---Traces a line from start to finish, passing through `ignore`; flags 1, 2 and 4 select the game's trace options.
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---local trace = TraceLine(hero.origin, hero.origin + vector(1000, 0, 0), 1, hero)
---assert(trace.fraction > 0 and trace.fraction <= 1)
---```
---@param start vector
---@param finish vector
---@param flags integer
---@param ignore entity?
---@return traceline trace
function TraceLine(start, finish, flags, ignore) end

---Traces a hull of the given size number from start to finish, with TraceLine's flags.
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---local down = TraceHull(hero.origin, hero.origin - vector(0, 0, 500), 0, 1, hero)
---ConPrint("a standing hull lands at " .. tostring(down.endpos))
---```
---@param start vector
---@param finish vector
---@param flags integer
---@param hull integer
---@param ignore entity?
---@return traceline trace
function TraceHull(start, finish, flags, hull, ignore) end

---The three direction vectors of the angles.
---
---```lua
---local forward, right, up = AngleVectors(vector(0, 90, 0))
---assert(math.abs(forward.y - 1) < 0.001 and math.abs(up.z - 1) < 0.001)
---```
---@param angles vector
---@return vector forward
---@return vector right
---@return vector up
function AngleVectors(angles) end

---Position and angles of a model attachment; two zero vectors for a null entity.
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---local hand, angles = GetAttachment(hero, 0)
---ConPrint("the hand is at " .. tostring(hand))
---```
---@param ent entity?
---@param attachment integer
---@return vector origin
---@return vector angles
function GetAttachment(ent, attachment) end

---Fires the entities named `target` now; 0 without calling the game for a null activator.
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---assert(FireTargets("rex", hero, 1, 0) == 1)
---assert(FireTargets("rex", entity(), 1) == 0) -- a null activator fires nothing
---```
---@param target string?
---@param activator entity?
---@param code integer
---@param value number
---@return integer result
---@overload fun(target: string?, activator: entity?, code: integer): integer
function FireTargets(target, activator, code, value) end

---Fires the entities named `target` after `delay` seconds; saved with the game.
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---FireTargetsDelayed("rex", hero, 1, 2.0) -- in two seconds
---```
---@param target string?
---@param activator entity?
---@param code integer
---@param value number
---@param delay number
---@overload fun(target: string?, activator: entity?, code: integer, delay: number)
function FireTargetsDelayed(target, activator, code, value, delay) end

---Calls the global function `name` once after `delay` seconds (at once below 0.0001).
---
---```lua
---function Later() ConPrint("a second later") end
---CallFunction("Later", 1.0)
---```
---@param name string?
---@param delay number
function CallFunction(name, delay) end

---true when the entity stands on the floor; false for a null entity.
---
---```lua
---local crate = FindEntityByTargetname(nil, "crate")
---ConPrint("on the floor: " .. tostring(EntIsOnFloor(crate)))
---```
---@param ent entity
---@return boolean
function EntIsOnFloor(ent) end

---Drops the entity to the floor below it; true when the game says it landed; false for a null entity.
---
---```lua
---local crate = FindEntityByTargetname(nil, "crate")
---crate.origin = crate.origin + vector(0, 0, 64)
---ConPrint("landed: " .. tostring(DropToFloor(crate)) .. " at " .. tostring(crate.origin))
---```
---@param ent entity?
---@return boolean
function DropToFloor(ent) end

---Moves the entity to `origin` through the game, which relinks it in the world.
---
---```lua
---local crate = FindEntityByTargetname(nil, "crate")
---SetOrigin(crate, vector(150, 100, 0))
---assert(crate.origin == vector(150, 100, 0))
---```
---@param ent entity?
---@param origin vector
function SetOrigin(ent, origin) end

---The name of the texture the line from start to finish hits on `ent` (the world for null); nil when none.
---
---```lua
---local gate = FindEntityByTargetname(nil, "gate")
---local texture = TraceTexture(gate, vector(0, 0, 50), vector(400, 0, 50))
---ConPrint("the gate is made of " .. tostring(texture))
---```
---@param ent entity?
---@param start vector
---@param finish vector
---@return string? texture
function TraceTexture(ent, start, finish) end

---The contents code of the world at `point` (empty, solid, water...).
---
---```lua
---local CONTENTS_WATER = -3
---assert(PointContents(vector(0, 400, 10)) == CONTENTS_WATER)
---```
---@param point vector
---@return integer contents
function PointContents(point) end

---Sets a player's highest running speed.
---
---```lua
---local hero = FindEntityByTargetname(nil, "hero")
---SetClientMaxspeed(hero, 270)
---```
---@param ent entity?
---@param speed number
function SetClientMaxspeed(ent, speed) end

---true when the game counts the entity as in the world; false for a null entity.
---
---```lua
---local crate = FindEntityByTargetname(nil, "crate")
---assert(IsInWorld(crate))
---```
---@param ent entity?
---@return boolean
function IsInWorld(ent) end

---Puts the entity back into the world.
---
---```lua
---local crate = FindEntityByTargetname(nil, "crate")
---LeaveWorld(crate)
---EnterWorld(crate)
---assert(IsInWorld(crate))
---```
---@param ent entity
function EnterWorld(ent) end

---Takes the entity out of the world without removing it.
---
---```lua
---local crate = FindEntityByTargetname(nil, "crate")
---LeaveWorld(crate)
---assert(not IsInWorld(crate))
---```
---@param ent entity
function LeaveWorld(ent) end

---Shows the text to every player, or to `recipient` alone.
---
---```lua
---ShowMessage("The gate is locked")
---ShowMessage("You hear a dog", FindEntityByTargetname(nil, "hero"))
---```
---@param text string?
---@param recipient entity?
---@overload fun(text: string?)
function ShowMessage(text, recipient) end

---Opens a message box: text and title are string-package keys, `argument` fills a %s in the text; style adds 2 Yes/No, 4 OK/Cancel, 8, 16 or 32 an icon (1: OK alone).
---
---```lua
----- keys of the GameUI string package; 32: the information icon
---MessageBox("COURTYARD_DONE", "COURTYARD_TITLE", "Ada", 32)
---MessageBox("COURTYARD_ALARM")
---```
---@param text string?
---@param title string?
---@param argument string?
---@param style integer
---@overload fun(text: string?, title: string?, style: integer)
---@overload fun(text: string?)
function MessageBox(text, title, argument, style) end

---Game flags: named whole numbers that outlive the level and travel with saved games.
flags = {}

---Sets a game flag to 1 or 0; an expiration of 1 or more lets RemoveExpired remove it.
---
---```lua
---flags.SetBool("gate_open", true)
---assert(flags.GetBool("gate_open"))
---```
---@param name string
---@param value boolean
---@param expiration integer
---@overload fun(name: string, value: boolean)
function flags.SetBool(name, value, expiration) end

---Sets a game flag to a whole number.
---
---```lua
---flags.SetInteger("keys_found", 2)
---assert(flags.GetInteger("keys_found") == 2)
---```
---@param name string
---@param value integer
---@param expiration integer
---@overload fun(name: string, value: integer)
function flags.SetInteger(name, value, expiration) end

---true when the flag's value is above 0; false for a flag not set.
---
---```lua
---assert(flags.GetBool("never_set") == false)
---```
---@param name string
---@return boolean
function flags.GetBool(name) end

---The flag's value; 0 for a flag not set.
---
---```lua
---flags.SetInteger("visits", flags.GetInteger("visits") + 1)
---```
---@param name string
---@return integer
function flags.GetInteger(name) end

---Removes every flag whose expiration is 1 to n; the number removed.
---
---```lua
---flags.SetInteger("short_lived", 1, 3)
---assert(flags.GetExpiration("short_lived") == 3)
---assert(flags.RemoveExpired(5) == 1)
---assert(flags.GetInteger("short_lived") == 0)
---```
---@param n integer
---@return integer removed
function flags.RemoveExpired(n) end

---The flag's expiration; 0 for never or a flag not set.
---
---```lua
---flags.SetInteger("forever", 7)
---assert(flags.GetExpiration("forever") == 0)
---```
---@param name string
---@return integer
function flags.GetExpiration(name) end

