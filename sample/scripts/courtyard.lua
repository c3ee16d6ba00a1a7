-- courtyard.lua - the courtyard level: a tour of the script API.
--
-- Run with the dev host: devhost --game sample --map courtyard. The level's
-- entities come from maps/courtyard.ent. The main body looks the level over;
-- the timers then open the gate, sound the alarm and move the crate, and the
-- gate and the alarm answer through their use functions.

local function say(text) ConPrint("courtyard: " .. text) end

-- The level and its settings ----------------------------------------------
local g = globalvars()
say("map " .. g.mapname .. ", " .. g.numEntities .. " of " .. g.maxEntities .. " entities, time " .. g.time)
if g.deathmatch == 1 then say("deathmatch") end

local difficulty = cvar("courtyard_difficulty", 2)
local greeting = cvar("courtyard_greeting", "welcome")
say("difficulty " .. difficulty.string .. " (" .. difficulty.value .. "), greeting " .. greeting.string)

-- Who is here ----------------------------------------------------------------
hero = FindEntityByClassname(nil, "player")
gate = FindEntityByTargetname(nil, "gate")
crate = FindEntityByTargetname(nil, "crate")
say("hero " .. tostring(hero) .. " named " .. hero.netname .. ", health " .. hero.health)
say("gate " .. tostring(gate) .. " at " .. tostring(gate.origin))

local light = FindEntityByClassname(nil, "light")
while not IsNullEntity(light) do
  say("light at " .. tostring(light.origin) .. ", brightness " .. light.renderamt)
  light = FindEntityByClassname(light, "light")
end

local near = FindEntityInSphere(nil, hero.origin, 150)
while not IsNullEntity(near) do
  if near.classname ~= "player" then say("near the hero: " .. near.classname) end
  near = FindEntityInSphere(near, hero.origin, 150)
end

-- What the hero sees -----------------------------------------------------------
local forward, right, up = AngleVectors(hero.angles)
local eye = hero.origin + hero.view_ofs
local sight = TraceLine(eye, eye + forward * 1000, 1, hero)
say("looking at " .. tostring(sight.ent) .. ", " .. string.format("%.0f", sight.fraction * 1000) ..
    " units away at " .. tostring(sight.endpos))
say("its face is " .. tostring(TraceTexture(sight.ent, eye, eye + forward * 1000)))
local ground = TraceHull(hero.origin, hero.origin - vector(0, 0, 500), 0, 1, hero)
say("standing hull lands at " .. tostring(ground.endpos) .. ", normal " .. tostring(ground.plane_normal))
say("the pool is " .. (PointContents(vector(0, 400, 10)) == -3 and "water" or "dry"))
local hand, hand_angles = GetAttachment(hero, 0)
say("hand at " .. tostring(hand) .. ", facing " .. tostring(hand_angles))
say("right " .. tostring(right) .. ", up " .. tostring(up) .. ", length " .. forward:length())

-- Small changes ------------------------------------------------------------------
hero.flags = SetBits(hero.flags, 8)
say("hero flag 8 " .. tostring(CheckBits(hero.flags, 8)) .. ", cleared " .. ClearBits(hero.flags, 8))
SetClientMaxspeed(hero, 270)
hero.v_angle = vector(0, 45, 0)
hero.targetname = "player_one"
crate.origin = crate.origin + vector(0, 0, 64)
say("crate on floor: " .. tostring(EntIsOnFloor(crate)))

flags.SetInteger("courtyard_visits", flags.GetInteger("courtyard_visits") + 1)
say("visit " .. flags.GetInteger("courtyard_visits"))

-- Timed work ------------------------------------------------------------------------
ticks = 0

function Tick()
  ticks = ticks + 1
  if ticks == 1 then
    say("crate dropped: " .. tostring(DropToFloor(crate)) .. ", now at " .. tostring(crate.origin))
  elseif ticks == 2 then
    LeaveWorld(crate)
    say("crate in world: " .. tostring(IsInWorld(crate)))
  elseif ticks == 3 then
    EnterWorld(crate)
    say("crate back: " .. tostring(IsInWorld(crate)))
    MessageBox("COURTYARD_DONE", "COURTYARD_TITLE", hero.netname, 0)
  end
end

function OpenGate()
  say("opening the gate: " .. FireTargets("gate", hero, 1, 1.0) .. " fired")
end

function OnGateUsed(self, activator, code, value)
  say("the gate moved to " .. tostring(self.origin) .. " for " .. tostring(activator))
  ShowMessage("The gate is open", activator)
  CenterPrint("Gate open")
end

function OnAlarm(self, activator)
  self.renderamt = 255
  say("alarm! brightness " .. self.renderamt)
  MessageBox("COURTYARD_ALARM")
end

-- Menu answers ------------------------------------------------------------------------
-- The keypad fires gate_alarm on a wrong code; the cellar panel's answer
-- arrives as code 0 (all lamps lit) or 1 (short circuit).
function OnGateAlarm(self, activator)
  say("wrong gate code: the alarm sounds")
end

function OnCellarPanel(self, activator, code)
  if code == 0 then
    say("the cellar lamps are lit")
  else
    say("the cellar panel sparks: short circuit (" .. code .. ")")
  end
end

SetTimer("Tick", 1.0)
CallFunction("OpenGate", 0.5)
FireTargetsDelayed("alarm", hero, 0, 2.0)
say("set up done at time " .. globalvars().time)
