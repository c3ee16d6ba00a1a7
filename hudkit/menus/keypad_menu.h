// keypad_menu.h - CHudkitMenu_Keypad: the in-game code lock.
//
// Opened by "menu_keypad <code> <text key> <success target> [<fail target>]".
// Twelve keys laid out like a calculator keypad (7 8 9 / 4 5 6 / 1 2 3 /
// * 0 #) send "keypad_input \"<character code>\""; the command, the keyboard
// hook's keypad keys and the buttons all end in pressKey while the window is
// visible. Each key plays a tone and lights one indicator; once as many keys
// as the code is long have come, the entry is compared: success or failure
// sound, "fire" of the matching target (none when its name is empty), and
// the window fades out. Later keys are ignored until the next setup.
#pragma once

#include "panels/button.h"
#include "panels/window.h"

#include "vgui/label.h"

#include <array>
#include <memory>

namespace hudkit {

class CHudkitMenu_Keypad : public CHudkit_Window {
public:
    static constexpr int key_count = 12;
    static constexpr int max_code = 8;
    static constexpr int target_capacity = 128; // 127 characters and the terminator

    explicit CHudkitMenu_Keypad(vgui::Panel *parent); // the viewport, as for every window
    ~CHudkitMenu_Keypad() override;

    // Codes are cut to 8 characters, targets to 127; "" means no target.
    void setup(const char *code, const char *text_key, const char *success_target, const char *fail_target);
    // One key, by character code (its low byte is what is stored).
    void pressKey(int k);

    void changeColor() override;

    CHudkit_Panel &display() { return *display_panel_; }
    CHudkit_Button &key(int i) { return *key_buttons_[i]; }
    vgui::Label &indicator(int i) { return *indicators_[i]; }
    int enteredCount() const { return entered_count_; }
    int codeLength() const { return code_length_; }
    const char *code() const { return code_; }
    bool failed() const { return failed_; }

private:
    void succeed();
    void fail();
    void updateIndicators();

    std::unique_ptr<CHudkit_Panel> display_panel_;
    std::array<std::unique_ptr<CHudkit_Button>, key_count> key_buttons_;
    std::array<std::unique_ptr<vgui::Label>, max_code> indicators_;
    int entered_count_ = 0;
    int code_length_ = 0;
    char code_[max_code + 1] = {};
    char entered_[max_code + 1] = {};
    char success_target_[target_capacity] = {};
    char fail_target_[target_capacity] = {};
    bool failed_ = false;
};

// The one keypad, or null while there is none.
CHudkitMenu_Keypad *keypad_menu();

// The tone a key plays: "hudkit/tone0.wav" for '*', tone1 for '0', tone2
// for '#', and "hudkit/tone%d.wav" with k - 46 for any other code ('1' is
// tone3 .. '9' tone11).
void keypad_tone_name(int k, char *out, int size);

} // namespace hudkit
