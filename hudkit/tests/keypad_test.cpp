// The keypad: right and wrong codes with their tones, sounds and fire
// lines, cut codes, the '*', '#' and '0' keys, keys while hidden or after
// the entry, the keyboard hook's keypad keys, recolouring by theme, and
// target names that try to break out of the fire line.
#include "interface/key_hook.h"
#include "interface/viewport_link.h"
#include "menus/dashboard_menu.h"
#include "menus/game_text_menu.h"
#include "menus/keypad_menu.h"
#include "menus/renderer_menu.h"

#include "menu_fixture.h"

#include <string>

namespace {

using namespace hudkit;
using Sounds = std::vector<std::string>;

class Keypad : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        keypad = keypad_menu();
        ASSERT_NE(keypad, nullptr);
    }
    void keys(const std::string &chars) {
        for (char c : chars)
            ASSERT_TRUE(host.run({"keypad_input", std::to_string(static_cast<unsigned char>(c))}));
    }
    std::vector<int> indicator_bg(int i) {
        int r, g, b, a;
        keypad->indicator(i).getBgColor(r, g, b, a);
        return {r, g, b, a};
    }
    CHudkitMenu_Keypad *keypad = nullptr;
};

TEST_F(Keypad, TheRightCodeFiresTheSuccessTarget) {
    ASSERT_TRUE(host.run({"menu_keypad", "1234", "KeyText", "door_open", "door_alarm"}));
    EXPECT_TRUE(keypad->isVisible());
    EXPECT_EQ(std::string(keypad->display().getText()), "KeyText");
    keys("1234");
    EXPECT_EQ(sounds, (Sounds{"hudkit/tone3.wav", "hudkit/tone4.wav", "hudkit/tone5.wav", "hudkit/tone6.wav",
                              "hudkit/kp_success.wav"}));
    EXPECT_EQ(host.client_commands, "fire \"door_open\"\n");
    EXPECT_EQ(keypad->getFade(), CHudkit_Panel::Fade::out);
    EXPECT_FALSE(keypad->failed());
}

TEST_F(Keypad, AWrongCodeTurnsTheIndicatorsRedAndFiresTheFailTarget) {
    ASSERT_TRUE(host.run({"menu_keypad", "1234", "KeyText", "door_open", "door_alarm"}));
    keys("1235");
    EXPECT_EQ(sounds, (Sounds{"hudkit/tone3.wav", "hudkit/tone4.wav", "hudkit/tone5.wav", "hudkit/tone7.wav",
                              "hudkit/kp_fail.wav"}));
    EXPECT_EQ(host.client_commands, "fire \"door_alarm\"\n");
    for (int i = 0; i < 4; ++i) {
        std::vector<int> rgb = indicator_bg(i);
        rgb.resize(3);
        EXPECT_EQ(rgb, (std::vector<int>{255, 0, 0})) << i;
    }
    EXPECT_EQ(keypad->getFade(), CHudkit_Panel::Fade::out);

    // Without a fail target a wrong entry fires nothing.
    host.client_commands.clear();
    ASSERT_TRUE(host.run({"menu_keypad", "1234", "KeyText", "door_open"}));
    keys("9999");
    EXPECT_EQ(host.client_commands, "");
    EXPECT_TRUE(keypad->failed());
}

TEST_F(Keypad, LongCodesAreCutToEightAndLaterKeysIgnored) {
    ASSERT_TRUE(host.run({"menu_keypad", "123456789", "KeyText", "ok"}));
    EXPECT_STREQ(keypad->code(), "12345678");
    for (int i = 0; i < CHudkitMenu_Keypad::max_code; ++i)
        EXPECT_TRUE(keypad->indicator(i).isVisible()) << i;
    keys("12345678");
    EXPECT_EQ(host.client_commands, "fire \"ok\"\n");
    sounds.clear();
    keys("9"); // a ninth key, while the window fades
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(keypad->enteredCount(), 8);

    // Indicators are centred for the code's length; the rest are hidden.
    ASSERT_TRUE(host.run({"menu_keypad", "12", "KeyText", "ok"}));
    EXPECT_TRUE(keypad->indicator(1).isVisible());
    EXPECT_FALSE(keypad->indicator(2).isVisible());
    int x0, x1, y;
    keypad->indicator(0).getPos(x0, y);
    keypad->indicator(1).getPos(x1, y);
    EXPECT_EQ(x0, (200 - 1 - 2 * 8) / 2);
    EXPECT_EQ(x1, x0 + 9);
    // An empty code shows no indicator and ignores every key.
    ASSERT_TRUE(host.run({"menu_keypad", "", "KeyText", "ok"}));
    EXPECT_FALSE(keypad->indicator(0).isVisible());
    sounds.clear();
    keys("1");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Keypad, StarHashAndZeroComeFromTheirButtons) {
    ASSERT_TRUE(host.run({"menu_keypad", "*#0", "KeyText", "ok"}));
    // The buttons send their commands through client_cmd; the host runs them.
    for (int i : {0, 2, 1}) { // '*', '#', '0' in creation order
        host.client_commands.clear();
        keypad->key(i).doClick();
        const std::string sent = host.client_commands;
        ASSERT_EQ(sent.rfind("keypad_input \"", 0), 0u) << sent;
        host.client_commands.clear();
        ASSERT_TRUE(host.run({"keypad_input", sent.substr(14, sent.size() - 15)}));
    }
    EXPECT_EQ(sounds, (Sounds{"hudkit/tone0.wav", "hudkit/tone2.wav", "hudkit/tone1.wav", "hudkit/kp_success.wav"}));
    EXPECT_EQ(host.client_commands, "fire \"ok\"\n");
    EXPECT_STREQ(keypad->key(7).getCommand(), "keypad_input \"53\""); // the '5' key
}

TEST_F(Keypad, KeysReachOnlyAVisibleKeypad) {
    ASSERT_TRUE(host.run({"menu_keypad", "55", "KeyText", "ok"}));
    keypad->setVisible(false);
    keys("5");
    EXPECT_FALSE(viewport_link()->keypad_press('5')); // the hook's way in
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(keypad->enteredCount(), 0);

    keypad->setVisible(true);
    ASSERT_TRUE(host.run({"keypad_input", "53"})); // as the '5' key
    EXPECT_EQ(sounds, Sounds{"hudkit/tone7.wav"});
    // The numeric keypad's 5 through the keyboard hook.
    EXPECT_EQ(key_hook_procedure(0, 96 + 5, os::key_message_flags(false, false)), 1);
    EXPECT_EQ(host.client_commands, "fire \"ok\"\n");
    // Too few words do nothing.
    sounds.clear();
    ASSERT_TRUE(host.run({"keypad_input"}));
    ASSERT_TRUE(host.run({"menu_keypad", "1", "KeyText"}));
    EXPECT_TRUE(sounds.empty());
    EXPECT_STREQ(keypad->code(), "55");
}

// Codes beyond the twelve keys name their tone by k - 46 without
// overflowing (the sanitizer build stops on a signed overflow).
TEST_F(Keypad, AnyCharacterCodeNamesATone) {
    struct Case {
        const char *word, *tone;
    } cases[] = {
        {"-2147483648", "hudkit/tone-2147483694.wav"},
        {"2147483647", "hudkit/tone2147483601.wav"},
        {"-99999999999", "hudkit/tone-2147483694.wav"}, // saturated like every console number
        {"46", "hudkit/tone0.wav"},
    };
    for (const Case &c : cases) {
        sounds.clear();
        ASSERT_TRUE(host.run({"menu_keypad", "12", "KeyText", "ok"}));
        ASSERT_TRUE(host.run({"keypad_input", c.word}));
        EXPECT_EQ(sounds, Sounds{c.tone}) << c.word;
        EXPECT_EQ(keypad->enteredCount(), 1) << c.word;
    }
}

// A menu command while its window fades out (a code just entered, the
// window just closed) leaves it open and fading in: the keys that follow
// reach it, and the next frames do not hide it.
TEST_F(Keypad, AMenuCommandDuringTheFadeOutKeepsTheWindowOpen) {
    ASSERT_TRUE(host.run({"menu_keypad", "1", "KeyText", "first"}));
    frame(0.5f);
    keys("1"); // right: fades out
    ASSERT_EQ(keypad->getFade(), CHudkit_Panel::Fade::out);
    frame(0.1f);
    ASSERT_TRUE(host.run({"menu_keypad", "2", "KeyText", "second"}));
    for (int i = 0; i < 10; ++i)
        frame(0.1f);
    ASSERT_TRUE(keypad->isVisible());
    keys("2");
    EXPECT_EQ(host.client_commands, "fire \"first\"\nfire \"second\"\n");

    // The other three menus, each closed and at once commanded again.
    struct Case {
        CHudkit_Panel *menu;
        std::vector<std::string> command;
    } cases[] = {
        {renderer_menu(), {"menu_renderer"}},
        {game_text_menu(), {"menu_gametext", "Title", "Text"}},
        {dashboard_menu(), {"menu_dashboard", "Title", "C2F", "1"}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(host.run(c.command));
        frame(0.5f);
        c.menu->fadeOut();
        frame(0.1f);
        ASSERT_TRUE(host.run(c.command));
        for (int i = 0; i < 10; ++i)
            frame(0.1f);
        EXPECT_TRUE(c.menu->isVisible()) << c.command[0];
        EXPECT_EQ(c.menu->getOpacity(), 1.0f) << c.command[0];
    }
}

TEST_F(Keypad, ThemeSwitchRecoloursTheIndicatorsAtOnce) {
    ASSERT_TRUE(host.run({"menu_keypad", "12", "KeyText", "ok"}));
    keypad->showNow();
    keys("1");
    const std::vector<int> entered_before = indicator_bg(0), pending_before = indicator_bg(1);
    ASSERT_TRUE(host.run({"set_theme", "green"}));
    EXPECT_EQ(indicator_bg(0), (std::vector<int>{0, 128, 0, 0})); // the alternate primary text colour
    EXPECT_EQ(indicator_bg(1), (std::vector<int>{0, 255, 0, 0})); // the normal one
    EXPECT_NE(indicator_bg(0), entered_before);
    EXPECT_NE(indicator_bg(1), pending_before);
}

TEST_F(Keypad, TargetNamesCannotBreakTheFireLine) {
    struct Case {
        const char *target, *line;
    } cases[] = {
        {"a\"; quit; \"b", "fire \"a'; quit; 'b\"\n"},
        {"x\nquit", "fire \"x quit\"\n"},
        {"cr\r;echo", "fire \"cr ;echo\"\n"},
    };
    for (const Case &c : cases) {
        host.client_commands.clear();
        ASSERT_TRUE(host.run({"menu_keypad", "1", "KeyText", c.target, c.target}));
        keys("1");
        EXPECT_EQ(host.client_commands, c.line);
        ASSERT_TRUE(host.run({"menu_keypad", "1", "KeyText", c.target, c.target}));
        keys("2");
        EXPECT_EQ(host.client_commands, std::string(c.line) + c.line);
    }
    // A target of 127 characters is kept whole; a longer one is cut there.
    host.client_commands.clear();
    const std::string longer(300, 't');
    ASSERT_TRUE(host.run({"menu_keypad", "1", "KeyText", longer}));
    keys("1");
    EXPECT_EQ(host.client_commands, "fire \"" + std::string(127, 't') + "\"\n");
}

} // namespace
