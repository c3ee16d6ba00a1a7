// screen_sizes.cpp - choosing a supported screen size for a window's room.
#include "window/screen_sizes.h"

#include <iterator>

namespace devhost {

namespace {

// The font width classes' screens, smallest first.
constexpr ScreenSize supported[] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 960}, {1600, 1200}};

bool fits(ScreenSize size, ScreenSize room) { return size.width <= room.width && size.height <= room.height; }

long long area(ScreenSize size) { return static_cast<long long>(size.width) * size.height; }

} // namespace

ScreenSize pick_screen_size(ScreenSize room, ScreenSize own) {
    ScreenSize best{};
    ScreenSize smallest = own;
    auto consider = [&](ScreenSize size) {
        if (fits(size, room) && area(size) > area(best))
            best = size;
        if (area(size) < area(smallest))
            smallest = size;
    };
    for (ScreenSize size : supported)
        consider(size);
    consider(own);
    return area(best) > 0 ? best : smallest;
}

} // namespace devhost
