// rect.h - an integer rectangle, right and bottom edges exclusive.
#pragma once

#include <algorithm>

namespace vgui {

// A plain value for clipping and hit tests; edges may cross, which empty() reports and contains()
// never matches.
struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    Rect moved(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
    // Disjoint inputs give crossed edges, not zeros: x 0..10 with 20..30 yields x0 20, x1 10.
    Rect intersect(const Rect &o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const Rect &) const = default;
};

} // namespace vgui
