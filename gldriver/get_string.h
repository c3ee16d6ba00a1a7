// get_string.h - the extension string cache behind glGetString.
#pragma once

namespace nightdrv {

// Frees the cached extension string and empties the cache; process detach
// calls it, as the library is about to be unloaded.
void ReleaseExtensionCache();

} // namespace nightdrv
