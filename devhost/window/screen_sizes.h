// screen_sizes.h - the screen sizes the UI library is made for: one per
// width class of its bitmap fonts (640, 800, 1024, 1152, 1280, 1600) at
// 4:3, and the size the client was started with.
#pragma once

namespace devhost {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize &) const = default;
};

// The largest supported size that fits in `room`; the smallest when none
// fits. `own` (the client's size) counts as supported.
ScreenSize pick_screen_size(ScreenSize room, ScreenSize own);

} // namespace devhost
