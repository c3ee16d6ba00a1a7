#include "doors.lua"
function OnUse(self, activator)
  ConPrint("déjà") FireTargetDelayed("gate", this, 0, 1)
  local e = entity()
  e.helth = 5
  e.classname = "x"
  local unused = vector(1, 2, 3)
end
