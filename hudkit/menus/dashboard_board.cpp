// dashboard_board.cpp - DashboardBoard: pieces, rotation and flow.
#include "menus/dashboard_board.h"

#include "vgui/string_copy.h"

#include <cstring>

namespace hudkit {

namespace {

// Sides, in the numbering of the trace directions.
enum Side { up = 0, right = 1, down = 2, left = 3 };
constexpr int side_count = 4;

constexpr unsigned bit(int side) { return 1u << side; }
constexpr unsigned all_sides = bit(up) | bit(right) | bit(down) | bit(left);

// The sides through which flow passes a pipe piece or junction; 0 for
// anything else.
unsigned openings(char c) {
    switch (c) {
    case '1': return bit(left) | bit(right);
    case '2': return bit(up) | bit(down);
    case '3': return bit(down) | bit(left);
    case '4': return bit(up) | bit(left);
    case '5': return bit(up) | bit(right);
    case '6': return bit(down) | bit(right);
    case '7': return bit(left) | bit(right) | bit(down);
    case '8': return bit(up) | bit(down) | bit(left);
    case '9': return bit(left) | bit(up) | bit(right);
    case 'A': return bit(up) | bit(right) | bit(down);
    case 'B':
    case 'D':
    case 'E': return all_sides;
    default: return 0;
    }
}

bool is_bend(char c) { return c >= '1' && c <= '6'; }
bool is_branch(char c) { return (c >= '7' && c <= '9') || c == 'A' || c == 'B' || c == 'D' || c == 'E'; }

// Branches leave a piece in this order: down, left, up, right.
constexpr int branch_order[side_count] = {down, left, up, right};

// The turned piece, or 0 for a cell that does not turn. Pieces are listed
// in the order '1' .. '9', 'A'.
constexpr char turnable[] = "123456789A";

char turned(char c, DashboardBoard::Turn turn) {
    const char *at = c ? std::strchr(turnable, c) : nullptr;
    if (!at)
        return 0;
    static constexpr char clockwise[] = {'2', '1', '4', '5', '6', '3', '8', '9', 'A', '7'};
    static constexpr char counter[] = {'2', '1', '6', '3', '4', '5', 'A', '7', '8', '9'};
    const long i = at - turnable;
    return turn == DashboardBoard::Turn::clockwise ? clockwise[i] : counter[i];
}

} // namespace

DashboardBoard::DashboardBoard() { std::memset(grid_, '0', sizeof grid_); }

void DashboardBoard::setLayout(const char *text) {
    vgui_strcpy(grid_, cell_count, text);
    target_count_ = 0;
    for (char c : grid_)
        if (c == 'F' || c == 'G')
            ++target_count_;
}

void DashboardBoard::unpowerAll() {
    for (char &c : grid_) {
        if (c == 'E')
            c = 'D';
        else if (c == 'G')
            c = 'F';
    }
}

DashboardBoard::Outcome DashboardBoard::evaluate() {
    if (target_count_ == 0)
        return Outcome::no_targets;
    lit_count_ = 0;
    short_circuit_ = false;
    unpowerAll();
    for (int n = 0; n < cell_count; ++n) {
        if (grid_[n] != 'C')
            continue;
        for (int d = up; d <= left; ++d) {
            step_budget_ = step_limit;
            trace(n, d);
        }
    }
    if (short_circuit_) {
        unpowerAll();
        return Outcome::short_circuit;
    }
    return lit_count_ == target_count_ ? Outcome::solved : Outcome::open;
}

// Flow leaving cell n towards side d. A bend continues the loop; a branch
// traces all but its last way out recursively and continues with the last.
// The shared budget bounds both the loop and the recursion depth.
void DashboardBoard::trace(int n, int d) {
    for (;;) {
        if (--step_budget_ <= 0) {
            short_circuit_ = true;
            return;
        }
        if (short_circuit_)
            return;
        switch (d) {
        case up: n -= columns; break;
        case right:
            ++n;
            if (n % columns == 0) // no wrap onto the next row
                return;
            break;
        case down: n += columns; break;
        default:
            if (n % columns == 0)
                return;
            --n;
            break;
        }
        if (n < 0 || n >= cell_count)
            return;

        const int entry = (d + 2) % side_count;
        char &c = grid_[n];
        const unsigned open = openings(c);
        if (is_bend(c)) {
            if (!(open & bit(entry)))
                return;
            const unsigned out = open & ~bit(entry);
            for (d = up; !(out & bit(d)); ++d) {
            }
            continue;
        }
        if (is_branch(c)) {
            if (!(open & bit(entry)))
                return;
            if (c == 'D')
                c = 'E';
            int last = -1;
            for (int side : branch_order) {
                if (side == entry || !(open & bit(side)))
                    continue;
                if (last >= 0)
                    trace(n, last);
                last = side;
            }
            d = last;
            continue;
        }
        if (c == 'C') {
            short_circuit_ = true;
        } else if (c == 'F') {
            c = 'G';
            ++lit_count_;
        }
        return;
    }
}

bool DashboardBoard::rotate(int cell, Turn turn) {
    if (cell < 0 || cell >= cell_count)
        return false;
    const char next = turned(grid_[cell], turn);
    if (!next)
        return false;
    grid_[cell] = next;
    return true;
}

} // namespace hudkit
