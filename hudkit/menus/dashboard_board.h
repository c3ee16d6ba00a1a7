// dashboard_board.h - the dashboard puzzle's board without its panel: the
// 24 x 18 cells, rotation of pieces, and the flow evaluation.
//
// Cells are characters (board row by row, cell n at column n % 24, row
// n / 24):
//   '0' empty        '1' '2' straight pieces   '3'..'6' corners
//   '7'..'A' T pieces  'B' cross   'C' source
//   'D'/'E' junction unpowered/powered   'F'/'G' target unpowered/powered
// Any other character counts as empty: nothing is drawn, flow stops there.
//
// evaluate() traces the flow out of every source. All traces started from
// one side of one source share a budget of 1000 steps, so flow that runs
// round a closed ring ends as a short circuit instead of running for ever.
#pragma once

namespace hudkit {

class DashboardBoard {
public:
    static constexpr int columns = 24;
    static constexpr int rows = 18;
    static constexpr int cell_count = columns * rows; // 432
    static constexpr int step_limit = 1000;           // per source side

    enum class Outcome {
        no_targets,    // nothing to power: such a board never answers
        open,          // some targets still unpowered
        solved,        // every target powered
        short_circuit, // flow reached a source, or ran out of steps
    };
    enum class Turn { clockwise, counter_clockwise };

    DashboardBoard();

    // Copies `text` over the cells from cell 0 with the toolkit's bounded
    // copy: a text shorter than the board changes only the cells it covers
    // and the one that receives its terminating zero (an empty cell); a
    // longer one is cut at cell 431, which receives the terminator. Null
    // reads as "". Then counts the targets.
    //
    // So the last cell (bottom right) is always empty, whatever the layout
    // says there. That stays: level layouts were made against it, and
    // whatever a full 432-character layout holds in its last character has
    // been invisible and inert; read as a piece it could add an unreachable
    // target or a second source to a puzzle that works today.
    void setLayout(const char *text);

    // Powers what the sources reach. A short circuit leaves every junction
    // and target unpowered.
    Outcome evaluate();

    // Turns the piece in `cell` a quarter; false (nothing changed) for cells
    // that never turn and for cells off the board.
    bool rotate(int cell, Turn turn);

    char cell(int n) const { return n >= 0 && n < cell_count ? grid_[n] : '0'; }
    void setCell(int n, char c) {
        if (n >= 0 && n < cell_count)
            grid_[n] = c;
    }
    int targetCount() const { return target_count_; }
    int litCount() const { return lit_count_; }

private:
    void unpowerAll();
    void trace(int n, int d);

    char grid_[cell_count];
    int step_budget_ = 0;
    bool short_circuit_ = false;
    int target_count_ = 0;
    int lit_count_ = 0;
};

} // namespace hudkit
