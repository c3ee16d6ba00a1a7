// list_element.h - numbered access into the VM's lists, as saving sees them:
// element 0 is the head (the newest record), element n the record n places
// after it.
//
// A host saves a list by asking for element 0, 1, 2... one export call each.
// Walking from the head every time would make a save cost the square of the
// list's length, so a cursor remembers the last element reached and the next
// request steps from there (or from the head or the tail, whichever is
// nearer). The cursor is only a cache: the list's owner must forget it on
// every insert, erase and clear, since numbers shift and its node may go.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <list>

template <typename Node>
class list_cursor {
public:
    using iterator = typename std::list<Node>::const_iterator;

    // Null when the list ends before the numbered node; 0 or below is the head.
    const Node *at(const std::list<Node> &nodes, int32_t number) {
        const size_t size = nodes.size();
        const size_t wanted = number < 0 ? 0 : static_cast<size_t>(number);
        if (wanted >= size)
            return nullptr;
        if (!valid || distance(wanted, position) > wanted)
            place(nodes.begin(), 0);
        if (distance(wanted, position) > size - 1 - wanted)
            place(std::prev(nodes.end()), size - 1);
        while (position < wanted)
            place(std::next(here), position + 1);
        while (position > wanted)
            place(std::prev(here), position - 1);
        return &*here;
    }

    void forget() { valid = false; }

private:
    static size_t distance(size_t a, size_t b) { return a > b ? a - b : b - a; }

    void place(iterator it, size_t number) {
        here = it;
        position = number;
        valid = true;
    }

    iterator here{};
    size_t position = 0;
    bool valid = false;
};
