// dashboard_field.h - CHudkit_DashBoardField: the dashboard's board panel.
//
// 24 x 18 cells of 25 x 25 pixels (600 x 450). A left click turns the piece
// under the cursor clockwise, a right click counter-clockwise (with a click
// sound); every turn, and every new layout, re-evaluates the flow. A solved
// board answers the game with response code 0, a short circuit with 1 (see
// respond); the parent then fades out.
#pragma once

#include "menus/dashboard_board.h"
#include "panels/panel.h"

namespace hudkit {

class ImageHandle;

class CHudkit_DashBoardField : public CHudkit_Panel {
public:
    static constexpr int cell_pixels = 25;
    static constexpr int image_count = 5; // "db_img1" .. "db_img5"
    enum Response { response_solved = 0, response_short_circuit = 1 };

    CHudkit_DashBoardField(int x, int y, int wide, int tall);

    void paintBackground() override;
    void internalMousePressed(vgui::MouseCode code) override;

    // New cells from `text` (see DashboardBoard::setLayout), the puzzle
    // number for the answer, then an evaluation: a layout that is already
    // solved or short-circuited answers at once. Each layout set is one
    // puzzle and gets at most one answer.
    virtual void setLayout(const char *text, int id);
    // Draws one cell at (x, y) with the line colour (r, g, b, a).
    virtual void drawCell(char c, int x, int y, int r, int g, int b, int a);
    // Sends "vgui_dashboard_response" with the puzzle number and `code`, then
    // closes the parent (fade for a CHudkit_Panel, else hidden).
    virtual void respond(int code);

    // Evaluates, and answers when the board is solved or short-circuited
    // and this puzzle has not been answered yet.
    void evaluate();
    // The cell under the toolkit's cursor, or -1 when it is off the board.
    int cellUnderCursor() const;

    DashboardBoard &board() { return board_; }
    int puzzleId() const { return puzzle_id_; }

private:
    DashboardBoard board_;
    int puzzle_id_ = 0;
    bool answered_ = false; // this puzzle has had its answer
    ImageHandle *cell_images_[image_count] = {};
};

} // namespace hudkit
