// keypad_menu.cpp - CHudkitMenu_Keypad.
#include "menus/keypad_menu.h"

#include "display/current_theme.h"
#include "display/design_grid.h"
#include "interface/host_calls.h"
#include "menus/console_line.h"
#include "resources/text_lookup.h"

#include "vgui/string_copy.h"

#include <cstdio>
#include <cstring>

namespace hudkit {

namespace {

// Runs a code lock whose state is the expected code, the keys entered so far and a failure flag.
// setup must come first: it stores the code and targets, clears the entry and lays out one
// indicator per code character. Each pressKey then appends a character, and the one that fills the
// entry leads to succeed or fail. The key buttons do not call pressKey directly; they send a
// console command carrying the character code.
CHudkitMenu_Keypad *instance = nullptr;

// Keys in creation order; key i sits in row i / 3 (row 0 at the bottom) and
// column i % 3.
constexpr char key_chars[CHudkitMenu_Keypad::key_count] = {'*', '0', '#', '1', '2', '3',
                                                           '4', '5', '6', '7', '8', '9'};
constexpr int key_columns = 3;
constexpr int key_rows = 4;

// Design values.
constexpr int window_x = 220, window_y = 105, window_wide = 200, window_tall = 270;
constexpr int display_y = 25, display_tall = 20;
constexpr int indicator_y = 50, indicator_side = 8, indicator_gap = 1;
constexpr int keys_y = 75, key_side = 40, key_gap = 4;

constexpr int display_font = 2;
constexpr int key_font = 3;
constexpr int tone_offset = 46; // '1' (49) plays tone3

constexpr const char *success_sound = "hudkit/kp_success.wav";
constexpr const char *fail_sound = "hudkit/kp_fail.wav";

} // namespace

CHudkitMenu_Keypad *keypad_menu() { return instance; }

// The tone number is formed in 64 bits: a console word may carry any int,
// and INT_MIN - 46 does not fit in one.
void keypad_tone_name(int k, char *out, int size) {
    // The three special keys are matched by character, since their codes do not follow the digits'
    // order on the tone scale.
    const long long tone = k == '*' ? 0 : k == '0' ? 1 : k == '#' ? 2 : static_cast<long long>(k) - tone_offset;
    std::snprintf(out, static_cast<size_t>(size), "hudkit/tone%lld.wav", tone);
}

CHudkitMenu_Keypad::CHudkitMenu_Keypad(vgui::Panel *parent)
    : CHudkit_Window(parent, "VGUI_Keypad", scale_x(window_x), scale_y(window_y), scale_x(window_wide),
                     scale_y(window_tall)) {
    instance = this;
    // The step uses the horizontal scale in both directions so that the keys stay square. Four
    // rows can then outgrow the vertically scaled window, which is made taller to hold them. With
    // both scales at 1 they end at 75 + 4 * 44 = 251, within 270; with a horizontal scale of 2
    // they would end at 427.
    const int step = scale_x(key_side) + scale_x(key_gap);
    if (scale_y(keys_y) + key_rows * step > scale_y(window_tall))
        setSize(scale_x(window_wide), scale_y(keys_y) + key_rows * step);
    setOpacity(0.0f);
    setVisible(false);

    display_panel_ = std::make_unique<CHudkit_Panel>(1, scale_y(display_y), scale_x(window_wide) - 2,
                                                     scale_y(display_tall));
    display_panel_->setParent(this);
    display_panel_->setBackgroundShape(shape_none);
    display_panel_->setFont(display_font);

    for (auto &indicator : indicators_) {
        indicator = std::make_unique<vgui::Label>("", 0, scale_y(indicator_y), scale_x(indicator_side),
                                                  scale_x(indicator_side));
        indicator->setParent(this);
    }

    // Centres the three columns: with a scale of 1, (200 - 120 - 8) / 2 = 36.
    const int x0 = (scale_x(window_wide) - key_columns * scale_x(key_side) - (key_columns - 1) * scale_x(key_gap)) / 2;
    for (int i = 0; i < key_count; ++i) {
        // Rows count upwards while y grows downwards, hence the reversal below. At scale 1, '*'
        // (key 0) lands at y 75 + 3 * 44 = 207 and '9' (key 11) at x 36 + 88 = 124, y 75.
        const int row = i / key_columns, column = i % key_columns;
        const char text[2] = {key_chars[i], '\0'};
        auto &button = key_buttons_[i];
        button = std::make_unique<CHudkit_Button>(text, CHudkit_Button::mode_client_command, x0 + column * step,
                                                  scale_y(keys_y) + (key_rows - 1 - row) * step,
                                                  scale_x(key_side), scale_x(key_side));
        button->setParent(this);
        button->setFont(key_font);
        button->setBorderEnabled(true);
        char command[32];
        // The character goes out as its decimal code, so '1' sends 49 and '*' sends 42.
        std::snprintf(command, sizeof command, "keypad_input \"%d\"", key_chars[i]);
        button->setCommand(command);
    }
    changeColor();
}

CHudkitMenu_Keypad::~CHudkitMenu_Keypad() {
    if (instance == this)
        instance = nullptr;
}

// The length is taken from the stored copy, so a code that was cut counts only what was kept.
// Clearing the whole entry buffer matters too: pressKey writes no terminator and relies on the
// zeros left after the last key.
void CHudkitMenu_Keypad::setup(const char *code, const char *text_key, const char *success_target,
                               const char *fail_target) {
    vgui_strcpy(code_, sizeof code_, code);
    vgui_strcpy(success_target_, sizeof success_target_, success_target);
    vgui_strcpy(fail_target_, sizeof fail_target_, fail_target);
    std::memset(entered_, 0, sizeof entered_);
    display_panel_->setText(lookup_level(text_key));
    code_length_ = static_cast<int>(std::strlen(code_));
    entered_count_ = 0;
    failed_ = false;

    const int side = scale_x(indicator_side), gap = scale_x(indicator_gap);
    // Centres the visible row. Four indicators at scale 1 start at (200 - 3 - 32) / 2 = 82 and
    // follow every 9 pixels.
    int x = (getWide() - gap * (code_length_ - 1) - code_length_ * side) / 2;
    for (int i = 0; i < max_code; ++i) {
        indicators_[i]->setVisible(i < code_length_);
        if (i < code_length_) {
            indicators_[i]->setPos(x, scale_y(indicator_y));
            x += gap + side;
        }
    }
    updateIndicators();
}

// The first check bounds the write into entered_ and also ignores keys after the last one. With an
// empty code the length is 0, so no key is accepted and nothing is ever compared.
void CHudkitMenu_Keypad::pressKey(int k) {
    if (entered_count_ >= code_length_)
        return;
    char tone[32];
    keypad_tone_name(k, tone, sizeof tone);
    play_sound(tone);
    entered_[entered_count_++] = static_cast<char>(k & 0xff);
    if (entered_count_ < code_length_) {
        updateIndicators();
        return;
    }
    // Compared as zero-terminated texts, as a code with a zero byte would be.
    if (std::strcmp(entered_, code_) == 0)
        succeed();
    else
        fail();
}

void CHudkitMenu_Keypad::succeed() {
    play_sound(success_sound);
    if (success_target_[0])
        client_cmd(fire_line(success_target_).c_str());
    fadeOut();
}

void CHudkitMenu_Keypad::fail() {
    play_sound(fail_sound);
    if (fail_target_[0])
        client_cmd(fire_line(fail_target_).c_str());
    // Set before the repaint, which reads it to turn the entered indicators red. The flag stays
    // until setup, so a colour change during the fade keeps them red.
    failed_ = true;
    updateIndicators();
    fadeOut();
}

void CHudkitMenu_Keypad::changeColor() {
    CHudkit_Window::changeColor();
    updateIndicators();
}

// Entered positions take the colour fetched with true, the remaining ones the colour fetched with
// false. After a failure the entry is full, so the red loop alone covers every visible indicator.
void CHudkitMenu_Keypad::updateIndicators() {
    if (!display_panel_) // still under construction
        return;
    const Theme &theme = current_theme();
    int r, g, b, a;
    theme.getPrimaryFontColor(true, r, g, b, a);
    if (failed_) {
        for (int i = 0; i < entered_count_; ++i)
            indicators_[i]->setBgColor(255, 0, 0, faded_alpha(a));
        return;
    }
    for (int i = 0; i < entered_count_; ++i)
        indicators_[i]->setBgColor(r, g, b, faded_alpha(a));
    theme.getPrimaryFontColor(false, r, g, b, a);
    for (int i = entered_count_; i < code_length_; ++i)
        indicators_[i]->setBgColor(r, g, b, faded_alpha(a));
}

} // namespace hudkit
