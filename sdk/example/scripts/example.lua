-- The example host's level script: a greeting the host asks for, a timer
-- that counts, and a game flag the host reads back.
ticks = 0

function Greet()
  ConPrint("example: hello from the level script")
end

function Tick()
  ticks = ticks + 1
  ConPrint("example: tick " .. ticks)
  flags.SetInteger("ticks", ticks)
end

SetTimer("Tick", 0.5)
