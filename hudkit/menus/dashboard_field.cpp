// dashboard_field.cpp - CHudkit_DashBoardField.
#include "menus/dashboard_field.h"

#include "display/current_theme.h"
#include "interface/host_calls.h"
#include "menus/console_line.h"
#include "resources/image_handle.h"
#include "resources/image_loader.h"

#include "vgui/app.h"

#include <cmath>
#include <cstdio>

namespace hudkit {

namespace {

// Shows the puzzle board, turns pieces on mouse clicks and reports the result to the game. A click
// is mapped to a cell, DashboardBoard turns the piece, and evaluate() traces the flow again, which
// also changes the powered cells that the next paint reads. The first solved or short-circuited
// result after setLayout goes through respond(), which sends the console command and closes the
// parent. Painting only reads the board.
constexpr const char *click_sound = "hudkit/db_click.wav";

// Bars inside a cell, as offsets from its corner (x0, y0, x1, y1).
struct Bar {
    int x0, y0, x1, y1;
};
// The 4-pixel bars cross in the square from 10 to 14. The left and right halves include that
// square while the top and bottom halves stop at its edge, so the bars of one piece meet without
// overlapping and a translucent colour is not laid down twice.
constexpr Bar horizontal{0, 10, 25, 14};
constexpr Bar vertical{10, 0, 14, 25};
constexpr Bar left_half{0, 10, 14, 14};
constexpr Bar right_half{10, 10, 25, 14};
constexpr Bar top_half{10, 0, 14, 10};
constexpr Bar bottom_half{10, 14, 14, 25};
constexpr Bar left_arm{0, 10, 10, 14};  // the short arm of '8'
constexpr Bar right_arm{14, 10, 25, 14}; // the short arm of 'A'

// The cells drawn as a picture with an outline: 'C' .. 'G'.
struct Marker {
    char c;
    int image;               // index into the five cell images
    bool line_colour;        // outline in the line colour, else `r, g, b`
    int r, g, b;
};
constexpr Marker markers[] = {
    {'C', 0, true, 0, 0, 0},   {'D', 1, false, 255, 255, 0}, {'E', 2, true, 0, 0, 0},
    {'F', 3, false, 255, 0, 0}, {'G', 4, true, 0, 0, 0},
};

} // namespace

CHudkit_DashBoardField::CHudkit_DashBoardField(int x, int y, int wide, int tall) : CHudkit_Panel(x, y, wide, tall) {
    for (int i = 0; i < image_count; ++i) {
        char name[16];
        // File numbers start at 1 and indices at 0, so marker 'C' with image 0 shows "db_img1".
        std::snprintf(name, sizeof name, "db_img%d", i + 1);
        cell_images_[i] = LoadImage(name);
    }
}

void CHudkit_DashBoardField::setLayout(const char *text, int id) {
    board_.setLayout(text);
    puzzle_id_ = id;
    // Must be cleared before evaluate(), or a new layout that is already solved would get no
    // answer.
    answered_ = false;
    evaluate();
}

void CHudkit_DashBoardField::evaluate() {
    // The board is evaluated even after the answer, so that powered junctions and targets still
    // follow later turns.
    const DashboardBoard::Outcome outcome = board_.evaluate();
    // One answer per puzzle: a solved board can still be clicked (it was
    // solved when it opened, or it is fading out), and the level's target
    // must not fire a second time and toggle back what the first did.
    if (answered_)
        return;
    switch (outcome) {
    case DashboardBoard::Outcome::solved: respond(response_solved); break;
    case DashboardBoard::Outcome::short_circuit: respond(response_short_circuit); break;
    default: break;
    }
}

void CHudkit_DashBoardField::respond(int code) {
    // Set before the command and the fade, so an evaluation reached from either cannot answer
    // again.
    answered_ = true;
    client_cmd(dashboard_response_line(puzzle_id_, code).c_str());
    vgui::Panel *parent = getParent();
    // The cast gives null both for a missing parent and for one of another type, hence the second
    // test of `parent`.
    if (auto *panel = dynamic_cast<CHudkit_Panel *>(parent))
        panel->fadeOut();
    else if (parent)
        parent->setVisible(false);
}

void CHudkit_DashBoardField::drawCell(char c, int x, int y, int r, int g, int b, int a) {
    drawSetColor(r, g, b, a);
    auto bar = [&](const Bar &s) { drawFilledRect(x + s.x0, y + s.y0, x + s.x1, y + s.y1); };
    switch (c) {
    case '1': bar(horizontal); return;
    case '2': bar(vertical); return;
    case '3': bar(left_half), bar(bottom_half); return;
    case '4': bar(left_half), bar(top_half); return;
    case '5': bar(right_half), bar(top_half); return;
    case '6': bar(right_half), bar(bottom_half); return;
    case '7': bar(horizontal), bar(bottom_half); return;
    case '8': bar(vertical), bar(left_arm); return;
    case '9': bar(horizontal), bar(top_half); return;
    case 'A': bar(vertical), bar(right_arm); return;
    case 'B': bar(horizontal), bar(top_half), bar(bottom_half); return;
    default: break;
    }
    // A character without a marker, such as the terminating zero that setLayout leaves in the
    // grid, falls through and draws nothing.
    for (const Marker &m : markers) {
        if (m.c != c)
            continue;
        // A null image skips only the picture; the outline below is still drawn.
        if (ImageHandle *image = cell_images_[m.image]) {
            drawSetColor(255, 255, 255, a);
            drawSetTexture(image->textureId());
            drawTexturedRect(x, y, x + cell_pixels, y + cell_pixels);
        }
        // The colour has to be set again because the picture was drawn in white.
        if (m.line_colour)
            drawSetColor(r, g, b, a);
        else
            drawSetColor(m.r, m.g, m.b, a);
        drawOutlinedRect(x, y, x + cell_pixels, y + cell_pixels);
        return;
    }
}

void CHudkit_DashBoardField::paintBackground() {
    CHudkit_Panel::paintBackground();
    int r, g, b, a;
    current_theme().getPrimaryFontColor(false, r, g, b, a);
    a = faded_alpha(a);
    for (int n = 0; n < DashboardBoard::cell_count; ++n) {
        const char c = board_.cell(n);
        // Cell 53 is column 5, row 2, so it is drawn at x 125, y 50.
        if (c != '0')
            drawCell(c, cell_pixels * (n % DashboardBoard::columns), cell_pixels * (n / DashboardBoard::columns), r, g,
                     b, a);
    }
}

int CHudkit_DashBoardField::cellUnderCursor() const {
    int x0, y0, x1, y1, cx, cy;
    getAbsExtents(x0, y0, x1, y1);
    vgui::App::getInstance()->getCursorPos(cx, cy);
    // An empty extent would make the divisions below divide by zero.
    if (x1 <= x0 || y1 <= y0)
        return -1;
    // Rounding down, not towards zero, keeps a cursor just left of or above the board at -1
    // instead of cell 0. On a 600 x 450 board, a cursor 130 right and 60 down gives 5.2 and 2.4,
    // so column 5, row 2, cell 53.
    const double column = std::floor(DashboardBoard::columns * double(cx - x0) / double(x1 - x0));
    const double row = std::floor(DashboardBoard::rows * double(cy - y0) / double(y1 - y0));
    if (column < 0 || column >= DashboardBoard::columns || row < 0 || row >= DashboardBoard::rows)
        return -1;
    return static_cast<int>(column) + DashboardBoard::columns * static_cast<int>(row);
}

void CHudkit_DashBoardField::internalMousePressed(vgui::MouseCode code) {
    if (code != vgui::MouseCode::left && code != vgui::MouseCode::right)
        return;
    const auto turn = code == vgui::MouseCode::left ? DashboardBoard::Turn::clockwise
                                                    : DashboardBoard::Turn::counter_clockwise;
    // Off the board the cell is -1, which rotate() refuses just like a piece that does not turn,
    // so such clicks make no sound and trigger no evaluation.
    if (!board_.rotate(cellUnderCursor(), turn))
        return;
    play_sound(click_sound);
    evaluate();
}

} // namespace hudkit
