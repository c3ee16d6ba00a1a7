// system_driver.h - loading and freeing the system OpenGL library behind the
// shim's entry point.
#pragma once

#include "gl/wgl_types.h"

namespace nightdrv {

// Loads the system directory's "opengl32.dll" by full path unless it is
// already loaded, then fills every slot of the system entry table in
// ascending byte order of the names. Stops at the first name the library
// lacks (its slot is left null) and returns FALSE; the library then stays
// loaded until FreeSystemDriver.
BOOL LoadSystemDriver();

// Frees the system library if one is loaded. The table keeps its values:
// nothing can call through it once the shim is being unloaded.
void FreeSystemDriver();

} // namespace nightdrv
