// A window with the library's controls over the HUD, painted with the
// sample's fonts, pictures and texts and written to hudkit_controls_frame.png
// in the build folder, to look at: title bar with its close button and the
// button's tooltip, a field set with a checked and an unchecked box, a
// pressed and a plain button, the HUD panels below.
#include "panels/button.h"
#include "panels/check_box.h"
#include "panels/field_set.h"
#include "panels/tooltip.h"
#include "panels/window.h"

#include "ui_fixture.h"

#include "vgui/png_writer.h"
#include "vgui/software_renderer.h"

namespace {

using namespace hudkit;

class ControlsFrame : public UiTest {
protected:
    void add_host_slots(hudkit_host_table &) override { host.folder = std::filesystem::path(NW_SOURCE_DIR) / "sample"; }

    void paint() {
        renderer.clear(vgui::Color(40, 60, 90, 0)); // stands in for the game view
        host.root.paintTree(renderer);
    }

    vgui::SoftwareRenderer renderer{640, 480};
};

TEST_F(ControlsFrame, AWindowWithItsControlsPaintedToPng) {
    host.cvars["r_mirrors"] = 1.0f;
    CHudkit_Window window(view, "Renderer Options", 150, 90, 340, 240);
    CHudkit_FieldSet field("Mirrors and water", 15, 40, 310, 100);
    field.setParent(&window);
    CHudkit_CheckBox mirrors("Mirrors", "r_mirrors", 15, 25, 250, 20);
    mirrors.setParent(&field);
    CHudkit_CheckBox water("Water", "r_water", 15, 55, 250, 20);
    water.setParent(&field);
    CHudkit_Button ok("OK", CHudkit_Button::mode_client_command_close, 150, 190, 80, 28);
    ok.setParent(&window);
    CHudkit_Button cancel("Cancel", CHudkit_Button::mode_close, 245, 190, 80, 28);
    cancel.setParent(&window);
    cancel.internalMousePressed(vgui::MouseCode::left); // held: the pressed look
    ops.set_state(2, 12);
    ops.set_state(3, 40);

    frame(0.1f);
    paint(); // pictures get their texture ids, the new tooltip hides
    CHudkit_BitButton &close = window.closeButton();
    int x0, y0, x1, y1;
    close.getAbsExtents(x0, y0, x1, y1);
    close.internalCursorEntered();
    close.internalCursorMoved(x0 + 4, y0 + 4);
    frame(1.1f); // rested over a second: the tooltip shows
    ASSERT_TRUE(close.getTooltip()->isVisible());
    paint();
    paint();
    EXPECT_TRUE(ops.get_cursor_mode()); // a window is open
    EXPECT_TRUE(mirrors.isChecked());
    EXPECT_FALSE(water.isChecked());

    std::string error;
    EXPECT_TRUE(vgui::write_png(renderer.frame(), NW_BINARY_DIR "/hudkit_controls_frame.png", &error)) << error;
}

} // namespace
