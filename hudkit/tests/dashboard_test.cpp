// The dashboard: flow through pieces to targets, short circuits (two
// sources, rings), the rotation table, row ends, layouts of any length, and
// the board panel's clicks, answers and command.
#include "menus/dashboard_board.h"
#include "menus/dashboard_menu.h"

#include "menu_fixture.h"

#include "vgui/app.h"

#include <string>

namespace {

using namespace hudkit;
using Outcome = DashboardBoard::Outcome;
using Turn = DashboardBoard::Turn;

constexpr int W = DashboardBoard::columns;

// A board from rows of text; rows shorter than the board are padded with
// empty cells, so the terminator lands after the whole board.
std::string layout(std::initializer_list<const char *> rows) {
    std::string text;
    for (const char *row : rows)
        text += std::string(row) + std::string(W - std::string(row).size(), '0');
    return text + std::string(DashboardBoard::cell_count - text.size(), '0');
}

TEST(DashboardBoard, ASourceLightsATargetThroughAStraightPiece) {
    DashboardBoard board;
    board.setLayout(layout({"C1F"}).c_str());
    EXPECT_EQ(board.targetCount(), 1);
    EXPECT_EQ(board.evaluate(), Outcome::solved);
    EXPECT_EQ(board.litCount(), 1);
    EXPECT_EQ(board.cell(2), 'G');
    // A turned pipe blocks it again; the target goes back to unpowered.
    board.rotate(1, Turn::clockwise);
    EXPECT_EQ(board.evaluate(), Outcome::open);
    EXPECT_EQ(board.cell(2), 'F');
    EXPECT_EQ(board.litCount(), 0);
}

TEST(DashboardBoard, FlowBranchesThroughJunctionsAndTees) {
    DashboardBoard board;
    // The junction feeds the targets above and right of it; the tee below
    // it turns its closed top to the flow until it is turned.
    board.setLayout(layout({"00F",
                            "C1D1F",
                            "0F7"}).c_str());
    EXPECT_EQ(board.targetCount(), 3);
    EXPECT_EQ(board.evaluate(), Outcome::open);
    EXPECT_EQ(board.cell(W + 2), 'E');
    EXPECT_EQ(board.cell(2), 'G');
    EXPECT_EQ(board.cell(W + 4), 'G');
    EXPECT_EQ(board.cell(2 * W + 1), 'F');
    EXPECT_EQ(board.litCount(), 2);
    ASSERT_TRUE(board.rotate(2 * W + 2, Turn::clockwise)); // '7' -> '8': open at the top and the left
    EXPECT_EQ(board.evaluate(), Outcome::solved);
    EXPECT_EQ(board.cell(2 * W + 1), 'G');
}

TEST(DashboardBoard, TwoJoinedSourcesShortCircuitAndEverythingGoesDark) {
    DashboardBoard board;
    board.setLayout(layout({"C1D1C",
                            "00F"}).c_str());
    EXPECT_EQ(board.evaluate(), Outcome::short_circuit);
    EXPECT_EQ(board.cell(2), 'D');
    EXPECT_EQ(board.cell(W + 2), 'F');
    // Powered cells in the layout itself are reset too.
    board.setLayout(layout({"C1E1C",
                            "00G"}).c_str());
    EXPECT_EQ(board.evaluate(), Outcome::short_circuit);
    EXPECT_EQ(board.cell(2), 'D');
    EXPECT_EQ(board.cell(W + 2), 'F');
}

TEST(DashboardBoard, AClosedRingEndsAsAShortCircuit) {
    // The tee sends flow down into a ring of corners that comes back into
    // the tee from the right, and down into the ring again: only the step
    // budget ends it.
    DashboardBoard board;
    board.setLayout(layout({"C7300F",
                            "054"}).c_str());
    EXPECT_EQ(board.evaluate(), Outcome::short_circuit);
    // A ring of junctions and a cross leads back to the source.
    board.setLayout(layout({"C1DD1F",
                            "00DB"}).c_str());
    EXPECT_EQ(board.evaluate(), Outcome::short_circuit);
}

TEST(DashboardBoard, RotationTableForBothButtons) {
    const std::string pieces = "123456789A";
    const std::string clockwise = "21456389A7";
    const std::string ccw = "216345A789";
    DashboardBoard board;
    for (size_t i = 0; i < pieces.size(); ++i) {
        board.setCell(0, pieces[i]);
        EXPECT_TRUE(board.rotate(0, Turn::clockwise));
        EXPECT_EQ(board.cell(0), clockwise[i]) << "left click on " << pieces[i];
        board.setCell(0, pieces[i]);
        EXPECT_TRUE(board.rotate(0, Turn::counter_clockwise));
        EXPECT_EQ(board.cell(0), ccw[i]) << "right click on " << pieces[i];
    }
    for (char fixed : std::string("0BCDEFGx")) {
        board.setCell(0, fixed);
        EXPECT_FALSE(board.rotate(0, Turn::clockwise)) << fixed;
        EXPECT_FALSE(board.rotate(0, Turn::counter_clockwise)) << fixed;
        EXPECT_EQ(board.cell(0), fixed);
    }
    EXPECT_FALSE(board.rotate(-1, Turn::clockwise));
    EXPECT_FALSE(board.rotate(DashboardBoard::cell_count, Turn::clockwise));
}

TEST(DashboardBoard, FlowDoesNotWrapAtTheRowEnds) {
    DashboardBoard board;
    // Source in the last column, target at the start of the next row.
    std::string text = layout({});
    text[W - 1] = 'C';
    text[W] = 'F';
    board.setLayout(text.c_str());
    EXPECT_EQ(board.evaluate(), Outcome::open);
    // Source in the first column, target at the end of the row above.
    text = layout({});
    text[W] = 'C';
    text[W - 1] = 'F';
    board.setLayout(text.c_str());
    EXPECT_EQ(board.evaluate(), Outcome::open);
    EXPECT_EQ(board.cell(W - 1), 'F');
}

TEST(DashboardBoard, LayoutTextsOfAnyLengthChangeOnlyTheCellsTheyCover) {
    DashboardBoard board;
    board.setLayout(std::string(DashboardBoard::cell_count, '2').c_str());
    board.setLayout("C1F");
    EXPECT_EQ(board.cell(0), 'C');
    EXPECT_EQ(board.cell(2), 'F');
    EXPECT_EQ(board.cell(3), '\0'); // the terminator: an empty cell
    EXPECT_EQ(board.cell(4), '2');
    EXPECT_EQ(board.cell(DashboardBoard::cell_count - 2), '2');
    EXPECT_EQ(board.targetCount(), 1);

    // Longer than the board: cut, the last cell holds the terminator.
    const std::string longer(DashboardBoard::cell_count + 100, 'F');
    board.setLayout(longer.c_str());
    EXPECT_EQ(board.targetCount(), DashboardBoard::cell_count - 1);
    EXPECT_EQ(board.cell(DashboardBoard::cell_count - 2), 'F');
    EXPECT_EQ(board.cell(DashboardBoard::cell_count - 1), '\0');

    // Unknown characters are empty cells; a null text is an empty one.
    board.setLayout("C?F");
    EXPECT_EQ(board.evaluate(), Outcome::open);
    board.setLayout(nullptr);
    EXPECT_EQ(board.cell(0), '\0');
    EXPECT_EQ(board.cell(1), '?');
}

TEST(DashboardBoard, ABoardWithoutTargetsNeverAnswers) {
    DashboardBoard board;
    board.setLayout(layout({"C1C"}).c_str());
    EXPECT_EQ(board.evaluate(), Outcome::no_targets);
}

class Dashboard : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu = dashboard_menu();
        ASSERT_NE(menu, nullptr);
    }
    // Presses `code` over the centre of `cell`.
    void click(int cell, vgui::MouseCode code) {
        int x0, y0, x1, y1;
        menu->board().getAbsExtents(x0, y0, x1, y1);
        vgui::App::getInstance()->setCursorPos(x0 + 25 * (cell % W) + 12, y0 + 25 * (cell / W) + 12);
        menu->board().internalMousePressed(code);
    }
    CHudkitMenu_Dashboard *menu = nullptr;
};

TEST_F(Dashboard, TheWindowCentresTheBoardOnTheDesignScreen) {
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->getWide(), 620);
    EXPECT_EQ(menu->getTall(), 500);
    int x, y;
    menu->getPos(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -10);
    EXPECT_EQ(menu->board().getWide(), 600);
    EXPECT_EQ(menu->board().getTall(), 450);
}

TEST_F(Dashboard, ASolvedLayoutAnswersAtOnceAndTheWindowStillOpens) {
    ASSERT_TRUE(host.run({"menu_dashboard", "Title", layout({"C1F"}), "7"}));
    EXPECT_EQ(host.client_commands, "vgui_dashboard_response \"7\" \"0\"\n");
    EXPECT_EQ(menu->lastId(), 7);
    EXPECT_EQ(std::string(menu->header().getText()), "Title"); // a missing key comes back as itself
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::in);
}

TEST_F(Dashboard, ClicksTurnPiecesWithASoundAndAnswerWhenSolved) {
    ASSERT_TRUE(host.run({"menu_dashboard", "Title", layout({"C2F", "0B"}), "3"}));
    EXPECT_EQ(host.client_commands, "");
    click(W + 1, vgui::MouseCode::left); // the cross does not turn
    click(2, vgui::MouseCode::middle);
    EXPECT_TRUE(sounds.empty());
    click(1, vgui::MouseCode::right); // '2' -> '1': solved
    EXPECT_EQ(menu->board().board().cell(1), '1');
    EXPECT_EQ(sounds, std::vector<std::string>{"hudkit/db_click.wav"});
    EXPECT_EQ(host.client_commands, "vgui_dashboard_response \"3\" \"0\"\n");
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::out);
}

TEST_F(Dashboard, AShortCircuitAnswersOne) {
    ASSERT_TRUE(host.run({"menu_dashboard", "Title", layout({"C2C", "000F"}), "-4"}));
    click(1, vgui::MouseCode::left);
    EXPECT_EQ(host.client_commands, "vgui_dashboard_response \"-4\" \"1\"\n");
}

// One answer per puzzle: clicks on a board that is already solved (open
// solved, or fading out after the solving click) send nothing more; the next
// "menu_dashboard" is a new puzzle with its own answer.
TEST_F(Dashboard, EachPuzzleAnswersOnce) {
    const std::string solved = "vgui_dashboard_response \"7\" \"0\"\n";
    ASSERT_TRUE(host.run({"menu_dashboard", "Title", layout({"C1F", "02"}), "7"}));
    click(W + 1, vgui::MouseCode::left); // a spare pipe: turned twice, the board stays solved
    click(W + 1, vgui::MouseCode::left);
    EXPECT_EQ(host.client_commands, solved);

    host.client_commands.clear();
    ASSERT_TRUE(host.run({"menu_dashboard", "Title", layout({"C2F", "02"}), "7"}));
    click(1, vgui::MouseCode::left); // solved
    frame(0.1f);                     // fading out, still clickable
    click(W + 1, vgui::MouseCode::left);
    click(1, vgui::MouseCode::left);
    click(1, vgui::MouseCode::left);
    EXPECT_EQ(host.client_commands, solved);

    // A short circuit is an answer too.
    host.client_commands.clear();
    ASSERT_TRUE(host.run({"menu_dashboard", "Title", layout({"C2C", "000F"}), "2"}));
    click(1, vgui::MouseCode::left);
    click(W + 3, vgui::MouseCode::left); // the target does not turn; nothing else changes
    click(1, vgui::MouseCode::left);
    click(1, vgui::MouseCode::left);
    EXPECT_EQ(host.client_commands, "vgui_dashboard_response \"2\" \"1\"\n");
}

TEST_F(Dashboard, TheCommandNeedsFourWords) {
    ASSERT_TRUE(host.run({"menu_dashboard", "Title", layout({"C1F"})}));
    EXPECT_EQ(host.client_commands, "");
    EXPECT_FALSE(menu->isVisible());
}

} // namespace
