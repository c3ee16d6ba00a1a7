-- demo.lua - the sample level's map script.
--
-- The dev host loads it with "map demo" and then runs server frames. Lines
-- between #ifdef SERVERDLL and #endif run only on the game server.
#ifdef SERVERDLL
side = "server"
#else
side = "client"
#endif

frames_seen = 0

function InitState()
  frames_seen = 0
end

function Greet()
  print("demo: hello from the " .. side .. " script")
end
