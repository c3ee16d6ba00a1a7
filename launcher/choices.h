// choices.h - the item indexes of the launcher's eleven drop-down boxes.
//
// Box numbers are those of the window: 1 is the quality level, 2 to 11 the
// detail options. An index of -1 means "no selection", which a box reports
// when it was handed an index beyond its last item.
#pragma once

#include <array>

namespace launcher {

// Boxes 1 to 11.
inline constexpr int box_count = 11;
// The quality-level box; the others are the option boxes.
inline constexpr int level_box = 1;
inline constexpr int first_option_box = 2;
inline constexpr int no_selection = -1;
// The level a fresh window starts with ("Высокое").
inline constexpr int initial_level = 2;

struct Choices {
    // index[n - 1] is the item index of box n.
    std::array<int, box_count> index{initial_level, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    int &box(int number) { return index.at(static_cast<std::size_t>(number - 1)); }
    int box(int number) const { return index.at(static_cast<std::size_t>(number - 1)); }

    friend bool operator==(const Choices &, const Choices &) = default;
};

} // namespace launcher
