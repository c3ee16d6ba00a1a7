// reload_command.h - "hud_reload": the UI's data read again while the level
// runs, without an init.
//
//   hud_reload [themes] [texts] [fonts] [images]     (no word: all four)
//
// themes  the theme file, the current theme's colours pushed to every panel
// texts   the string packages, each read whole; a torn one is refused and
//         the texts it had stay (package_set.h)
// fonts   the font list rebuilt for the last init's screen width
// images  the cached pictures whose files changed, under the same handles
//
// Unlike an init it leaves the game state, the cursor, open menus and
// message boxes as they are. What a panel copied at its construction (a
// label's text, a font pointer) stays until that panel is made again.
//
// Call order: registered by the first init; it does nothing while there is
// no viewport.
#pragma once

namespace hudkit {

void register_reload_command();

} // namespace hudkit
