// dashboard_menu.cpp - CHudkitMenu_Dashboard.
#include "menus/dashboard_menu.h"

#include "display/design_grid.h"
#include "resources/text_lookup.h"

namespace hudkit {

namespace {

// Builds the puzzle window and loads puzzles into it. The constructor registers the window in
// instance, which dashboard_menu() hands out, and leaves it hidden and fully transparent. Each
// setPuzzle then fills the caption and the board, and from there the board does the work.
CHudkitMenu_Dashboard *instance = nullptr;

constexpr int board_wide = DashboardBoard::columns * CHudkit_DashBoardField::cell_pixels; // 600
constexpr int board_tall = DashboardBoard::rows * CHudkit_DashBoardField::cell_pixels;    // 450
constexpr int header_font = 2;

// Only the margins follow the screen scale; the board keeps its pixel size. With both scales at 1
// the window is 620 by 500.
int window_wide() { return scale_x(20) + board_wide; }
int window_tall() { return scale_y(50) + board_tall; }

} // namespace

CHudkitMenu_Dashboard *dashboard_menu() { return instance; }

CHudkitMenu_Dashboard::CHudkitMenu_Dashboard(vgui::Panel *parent)
    : CHudkit_Window(parent, "VGUI_DashBoard", scale_x(320) - window_wide() / 2, scale_y(240) - window_tall() / 2,
                     window_wide(), window_tall()) {
    instance = this;
    setOpacity(0.0f);
    setVisible(false);

    header_panel_ = std::make_unique<CHudkit_Panel>(1, scale_y(20), scale_x(20) + board_wide - 2, scale_y(20));
    header_panel_->setParent(this);
    header_panel_->setBackgroundShape(shape_none);
    header_panel_->setFont(header_font);

    board_ = std::make_unique<CHudkit_DashBoardField>(scale_x(10), scale_y(40), board_wide, board_tall);
    board_->setParent(this);
    board_->setBorderEnabled(true);

    changeColor();
}

CHudkitMenu_Dashboard::~CHudkitMenu_Dashboard() {
    if (instance == this)
        instance = nullptr;
}

void CHudkitMenu_Dashboard::setPuzzle(const char *title_key, const char *layout_key, int id) {
    header_panel_->setText(lookup_level(title_key));
    // A layout that is already solved answers inside this call, while lastId() still returns the
    // previous number.
    board_->setLayout(lookup_level(layout_key), id);
    last_id_ = id;
}

} // namespace hudkit
