// The renderer options menu: its boxes and what their clicks send, start
// states read from the variables, and the command that opens it.
#include "menus/renderer_menu.h"

#include "menu_fixture.h"

#include "vgui/app.h"

namespace {

using namespace hudkit;

class RendererMenu : public MenuTest {
protected:
    void SetUp() override {
        if (cvars.empty())
            cvars = {{"r_texture_anisotropy", 8.0f}, {"r_mirrors", 0.5f}, {"r_shaders", 1.0f}};
        MenuTest::SetUp();
        menu = renderer_menu();
        ASSERT_NE(menu, nullptr);
    }
    // A left click inside the box of `variable`.
    void click(const char *variable) {
        CHudkit_CheckBox *box = menu->box(variable);
        ASSERT_NE(box, nullptr) << variable;
        int x0, y0, x1, y1;
        box->getAbsExtents(x0, y0, x1, y1);
        vgui::App::getInstance()->setCursorPos(x0 + 2, y0 + 2);
        box->internalMousePressed(vgui::MouseCode::left);
        box->internalMouseReleased(vgui::MouseCode::left);
    }
    CHudkitMenu_Renderer *menu = nullptr;
};

TEST_F(RendererMenu, BoxesStartFromTheirVariables) {
    EXPECT_TRUE(menu->box("r_texture_anisotropy")->isChecked());
    EXPECT_TRUE(menu->box("r_shaders")->isChecked());
    EXPECT_FALSE(menu->box("r_mirrors")->isChecked()); // 0.5 has the integer part 0
    EXPECT_FALSE(menu->box("r_refractions")->isChecked());
    for (const RendererOption &o : renderer_options())
        EXPECT_NE(menu->box(o.variable), nullptr) << o.variable;
    EXPECT_EQ(menu->box("r_unknown"), nullptr);
}

TEST_F(RendererMenu, ClicksSendTheTableValues) {
    click("r_refractions");
    EXPECT_EQ(host.client_commands, "r_refractions 2\n");
    click("r_refractions");
    EXPECT_EQ(host.client_commands, "r_refractions 2\nr_refractions 0\n");
    host.client_commands.clear();
    click("r_texture_anisotropy"); // checked: its off value
    EXPECT_EQ(host.client_commands, "r_texture_anisotropy 1\n");
    click("r_texture_anisotropy");
    EXPECT_EQ(host.client_commands, "r_texture_anisotropy 1\nr_texture_anisotropy 8\n");
}

TEST_F(RendererMenu, TheCommandOpensItOnlyWhenHidden) {
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(host.run({"menu_renderer"}));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::in);
    // While it is open the command changes nothing; while it fades out it
    // fades back in.
    menu->showNow();
    ASSERT_TRUE(host.run({"menu_renderer"}));
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::none);
    menu->fadeOut();
    ASSERT_TRUE(host.run({"menu_renderer"}));
    EXPECT_EQ(menu->getFade(), CHudkit_Panel::Fade::in);
    EXPECT_EQ(std::string(menu->titleBar().getText()), "Renderer Options");
}

// A box is checked when its variable is on: above 0 and not the box's off
// value. The anisotropy box's off value is 1, so 1 (stored after an "off"
// click) shows it unchecked and its first click turns it on.
struct StartCase {
    const char *variable;
    float value;
    bool checked;
    const char *first_click;
};
const StartCase start_cases[] = {
    {"r_texture_anisotropy", 1.0f, false, "r_texture_anisotropy 8\n"},
    {"r_texture_anisotropy", 8.0f, true, "r_texture_anisotropy 1\n"},
    {"r_texture_anisotropy", 16.0f, true, "r_texture_anisotropy 1\n"},
    {"r_texture_anisotropy", 0.0f, false, "r_texture_anisotropy 8\n"},
    {"r_texture_anisotropy", 1.9f, false, "r_texture_anisotropy 8\n"}, // integer part 1
    {"r_refractions", 1.0f, true, "r_refractions 0\n"},
    {"r_mirrors", 1.0f, true, "r_mirrors 0\n"},
    {"r_mirrors", 0.0f, false, "r_mirrors 1\n"},
};

void PrintTo(const StartCase &c, std::ostream *out) { *out << c.variable << " " << c.value; }

class RendererMenuStart : public RendererMenu, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        cvars = {{GetParam().variable, GetParam().value}};
        RendererMenu::SetUp();
    }
};

TEST_P(RendererMenuStart, ABoxIsCheckedWhenItsVariableIsOn) {
    const StartCase &c = GetParam();
    EXPECT_EQ(menu->box(c.variable)->isChecked(), c.checked);
    click(c.variable);
    EXPECT_EQ(host.client_commands, c.first_click);
}
INSTANTIATE_TEST_SUITE_P(Values, RendererMenuStart, ::testing::ValuesIn(start_cases));

} // namespace
