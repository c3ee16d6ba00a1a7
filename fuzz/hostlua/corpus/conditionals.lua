#ifdef SERVERDLL
#include "lib.lua"
x = [[
#endif
]]
#else
y = 1
#endif
print(x)
