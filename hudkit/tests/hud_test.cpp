// The HUD panels as the host drives them through set_state: warning colours,
// "no value", the fading vehicle, energy and secrets panels, the ammunition
// extras, the energy bar, and the secrets line formatted from package text.
#include "hud/fading_panel_ui.h"
#include "hud/panel_ammo_ui.h"
#include "hud/panel_energy_ui.h"
#include "hud/panel_secret_ui.h"
#include "hud/panel_ui.h"
#include "hud/secrets_text.h"

#include "ui_fixture.h"

#include <climits>
#include <string>

namespace {

using namespace hudkit;

std::vector<int> fg(const vgui::Panel &panel) {
    int r, g, b, a;
    panel.getFgColor(r, g, b, a);
    return {r, g, b, a};
}

std::string text_of(const vgui::Label &label) {
    char buffer[600];
    label.getText(buffer, sizeof buffer);
    return buffer;
}

int pack(int low, int high) { return static_cast<int>((static_cast<unsigned>(high) << 16) | (low & 0xFFFF)); }

// The default theme's primary text and warning colours, half-way to invisible:
// 100 + (255 - 100) x 0.5 = 177.5, kept as 177.
const std::vector<int> normal = {255, 160, 0, 177};
const std::vector<int> warning = {255, 0, 0, 177};

class Hud : public UiTest {};

TEST_F(Hud, HealthTakesTheWarningColourAtItsThreshold) {
    CHudkit_PanelUI &health = view->health_panel();
    ops.set_state(2, 15);
    EXPECT_EQ(text_of(health.valueLabel()), "15");
    EXPECT_EQ(fg(health.valueLabel()), warning);
    EXPECT_EQ(fg(health.captionLabel()), warning);
    ops.set_state(2, 16);
    EXPECT_EQ(fg(health.valueLabel()), normal);
    ops.set_state(2, -5); // shown as it is
    EXPECT_EQ(text_of(health.valueLabel()), "-5");
}

TEST_F(Hud, NoValueKeepsTheNumberOnScreen) {
    CHudkit_PanelUI &armor = view->armor_panel();
    ops.set_state(3, 40);
    ops.set_state(3, 65535);
    EXPECT_EQ(armor.getValue(), 65535);
    EXPECT_EQ(text_of(armor.valueLabel()), "40");
    EXPECT_EQ(fg(armor.valueLabel()), normal);
}

TEST_F(Hud, VehicleFadesWithItsValueAndTakesItsThresholdFromTheHighHalf) {
    CHudkit_FadingPanelUI &vehicle = view->vehicle_panel();
    EXPECT_FALSE(vehicle.isVisible());
    ops.set_state(14, pack(50, 100));
    EXPECT_EQ(vehicle.getValue(), 50);
    EXPECT_EQ(vehicle.getWarningThreshold(), 20);
    frame(0.1f);
    EXPECT_TRUE(vehicle.isVisible());
    EXPECT_NEAR(vehicle.getTransparency(), 0.8f, 1e-5f);
    for (int i = 0; i < 5; ++i) // 0.5 s to fade in, a frame more for the float steps
        frame(0.1f);
    EXPECT_EQ(vehicle.getTransparency(), 0.0f);
    int r, g, b, a;
    vehicle.valueLabel().getFgColor(r, g, b, a);
    EXPECT_EQ(a, 177);

    ops.set_state(14, pack(65535, 100));
    EXPECT_EQ(text_of(vehicle.valueLabel()), "50"); // no value: the number stays
    for (int i = 0; i < 5; ++i)
        frame(0.1f);
    EXPECT_NEAR(vehicle.getTransparency(), 0.5f, 1e-5f); // 1 s to fade out
    vehicle.valueLabel().getFgColor(r, g, b, a);
    EXPECT_EQ(a, 177 + 39); // floor(78 x 0.5)
    for (int i = 0; i < 6; ++i)
        frame(0.1f);
    EXPECT_FALSE(vehicle.isVisible());
}

TEST_F(Hud, SecretsShowSixSecondsThenFadeAndZeroHidesAtOnce) {
    CHudkit_PanelSecretUI &secrets = view->secret_panel();
    frame(1.0f);
    ops.set_state(12, pack(2, 5));
    EXPECT_EQ(text_of(secrets.textLabel()), "UI_TotalSecrets"); // the key while no package has it
    EXPECT_TRUE(secrets.isShown());
    frame(0.5f); // fully in after 0.5 s
    EXPECT_TRUE(secrets.isVisible());
    EXPECT_EQ(secrets.getTransparency(), 0.0f);
    while (now < 7.0f)
        frame(0.5f);
    EXPECT_TRUE(secrets.isShown()); // 6 s after the call, at host time 1: not yet over
    frame(0.5f);
    EXPECT_FALSE(secrets.isShown());
    EXPECT_TRUE(secrets.isVisible());
    EXPECT_EQ(secrets.getTransparency(), 0.5f);
    frame(0.5f);
    EXPECT_FALSE(secrets.isVisible()); // 7 s after the call

    ops.set_state(12, pack(1, 5));
    frame(0.1f);
    EXPECT_TRUE(secrets.isVisible());
    ops.set_state(12, 0);
    EXPECT_FALSE(secrets.isVisible());
    EXPECT_EQ(secrets.getTransparency(), 1.0f);
}

TEST_F(Hud, SecretsLineTakesOnlyIntegerConversions) {
    const struct {
        const char *format, *expected;
    } cases[] = {
        {"Found %d of %d", "Found 2 of 5"},
        {"%d/%d %d", "2/5 %d"},           // a third conversion has no number
        {"%s of %d", "%s of 2"},          // strings never read an argument
        {"%n%p%f %x", "%n%p%f 2"},
        {"100%% %03d", "100% 002"},
        {"%5d|%-3d|", "    2|5  |"},
        {"%999999d %ld %d", "%999999d %ld 2"}, // no huge widths, no length modifiers
        {"%#d %#x", "%#d 0x2"},                // '#' only where it is defined
        {"%", "%"},
        {"", ""},
    };
    char out[secrets_text_max + 1];
    for (const auto &c : cases) {
        format_secrets(c.format, 2, 5, out);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
    const std::string long_text(600, 'a');
    format_secrets((long_text + "%d").c_str(), 2, 5, out);
    EXPECT_EQ(std::string(out), std::string(511, 'a'));
    format_secrets(nullptr, 2, 5, out);
    EXPECT_STREQ(out, "");
}

TEST_F(Hud, AmmoExtraNumbers) {
    CHudkit_PanelAmmoUI &ammo = view->ammo_panel();
    ops.set_state(8, -1);
    EXPECT_FALSE(ammo.isVisible());
    ops.set_state(6, 30); // no main number yet: 30 becomes it
    EXPECT_EQ(ammo.getValue(), 30);
    EXPECT_EQ(text_of(ammo.valueLabel()), "30");
    EXPECT_EQ(text_of(ammo.firstExtraLabel()), "");
    EXPECT_EQ(ammo.getFirstExtraValue(), -1);
    EXPECT_TRUE(ammo.isVisible());

    ops.set_state(8, 12);
    ops.set_state(6, 30);
    EXPECT_EQ(text_of(ammo.valueLabel()), "12");
    EXPECT_EQ(text_of(ammo.firstExtraLabel()), "30");

    ops.set_state(7, 3);
    EXPECT_TRUE(ammo.secondExtraLabel().isVisible());
    EXPECT_EQ(text_of(ammo.secondExtraLabel()), "3");
    ops.set_state(7, 0);
    EXPECT_FALSE(ammo.secondExtraLabel().isVisible());

    ops.set_state(13, 1);
    EXPECT_FALSE(ammo.isVisible());
    ops.set_state(13, 0);
    EXPECT_TRUE(ammo.isVisible());
    ops.set_state(8, 0); // low ammunition: extras keep the normal colour
    EXPECT_EQ(fg(ammo.firstExtraLabel()), normal);
}

TEST_F(Hud, EnergyFadesWithTheFlashlightAndOutAtFull) {
    CHudkit_PanelEnergyUI &energy = view->energy_panel();
    ops.set_state(5, 100);
    frame(0.1f);
    EXPECT_FALSE(energy.isVisible());
    ops.set_state(4, 1); // flashlight on
    frame(0.1f);
    EXPECT_TRUE(energy.isVisible());
    ops.set_state(5, 40);
    ops.set_state(4, 0);
    for (int i = 0; i < 20; ++i)
        frame(0.1f);
    EXPECT_TRUE(energy.isVisible()); // off, but not yet full again
    ops.set_state(5, 100);
    for (int i = 0; i < 11; ++i)
        frame(0.1f);
    EXPECT_FALSE(energy.isVisible());
}

TEST_F(Hud, EnergyBarSegments) {
    CHudkit_PanelEnergyUI &energy = view->energy_panel();
    energy.setVisible(true); // painted whatever its fade says
    // 640 x 480: x = 10, span 100, step 10, segment 7, rows 38 to 43.
    const struct {
        int value, segments;
    } cases[] = {{0, 0}, {-20, 0}, {1, 1}, {10, 1}, {45, 5}, {100, 10}, {105, 11}, {INT_MAX, 11}};
    for (const auto &c : cases) {
        energy.setValue(c.value);
        std::vector<vgui::Rect> bar;
        for (const auto &call : paint_calls(energy))
            if (call.kind == vgui::RecordingSurface::Call::Kind::fill && call.rect.y0 == 38)
                bar.push_back(call.rect);
        ASSERT_EQ(bar.size(), static_cast<size_t>(c.segments)) << c.value;
        if (!bar.empty()) {
            EXPECT_EQ(bar.front(), (vgui::Rect{10, 38, 17, 43}));
            EXPECT_EQ(bar.back().x0, 10 + 10 * (c.segments - 1));
        }
    }
    // Values past 100 ask for segments beyond the panel; those are not drawn.
    energy.setValue(INT_MAX);
    for (const auto &call : paint_calls(energy))
        EXPECT_LT(call.rect.x0, energy.getWide());
}

} // namespace
