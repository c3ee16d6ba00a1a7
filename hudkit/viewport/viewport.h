// viewport.h - CHudkit_Viewport, the library's one top-level panel.
//
// It covers the host's root panel, asks the host to paint the game view
// behind it, and owns everything else the library shows: the game-state
// notice, the message line, the HUD container with the HUD panels, the
// load-confirmation box and the menus. It carries the game state the host
// reports through set_state, decides when the cursor is shown, registers the
// library's console commands, and runs the per-frame think pass.
//
// Exactly one exists per process. The global pointer (viewport()) and the
// theme list the panels colour themselves from are set at the start of
// construction, before the first child is made; the children are handed the
// viewport as their parent (windows, and the tooltips, which it draws above
// them). The library never destroys it; tests do, and the destructor clears
// both.
//
// Message boxes (the "msgbox" command, game state 255) are owned by the
// viewport: once one has closed and faded out, the think pass detaches and
// destroys it, together with the tooltips its buttons made.
#pragma once

#include "interface/viewport_link.h"
#include "resources/theme_list.h"

#include "vgui/panel.h"

#include <memory>
#include <vector>

namespace hudkit {

class CHudkit_MessageBox;
class CHudkit_Panel;
class CHudkit_PanelUI;
class CHudkit_FadingPanelUI;
class CHudkit_PanelAmmoUI;
class CHudkit_PanelEnergyUI;
class CHudkit_PanelSecretUI;
class CHudkitMenu_Renderer;
class CHudkitMenu_GameText;
class CHudkitMenu_Keypad;
class CHudkitMenu_Dashboard;

class CHudkit_Viewport : public vgui::Panel {
public:
    // Game states the host reports with state 1.
    enum GameState { game_none = 0, game_loading = 1, game_saving = 2, game_paused = 3, game_none_alias = 4,
                     game_load_confirm = 255 };

    CHudkit_Viewport(int x, int y, int wide, int tall);
    ~CHudkit_Viewport() override;

    // Every later init: cursor off, fonts rebuilt, game state and HUD flags
    // back to their start. Panels keep their visibility.
    void reset();

    void set_cursor_mode(bool on);
    bool get_cursor_mode() const { return cursor_mode_; }
    // A window was visible at the last think pass, or the save notice is up.
    bool input_captured() const { return window_open_ || save_notice_; }
    bool save_notice_active() const { return save_notice_; }

    void SetState(int state, int value);
    void SetGameState(int value);
    void SetMessage(int id);
    // Selects a theme and recolours every panel at once; a bad index or name
    // is reported and changes nothing.
    void SetCurrentTheme(int index);
    void SetCurrentTheme(const char *name);
    const ThemeList &themes() const { return themes_; }
    // The "hud_enable" command's switch.
    void set_hud_enabled(bool on);
    void think();
    // Fades out the last visible window child; false when there is none.
    bool closeTopWindow();
    // A new message box on the viewport (it fades in); the viewport owns it.
    CHudkit_MessageBox *showMessageBox(const char *text, const char *title, const char *command, int flags);

    void paintBackground() override; // the host paints its view here
    void paint() override;           // nothing

    // ---- what the console commands and tests read
    int game_state() const { return game_state_; }
    bool hud_enabled() const { return hud_enabled_; }
    int message_id() const { return message_id_; }
    int state10_value() const { return state10_value_; }
    float notice_end() const { return notice_end_; }
    CHudkit_Panel &game_state_panel() { return *game_state_panel_; }
    CHudkit_Panel &message_line() { return *message_line_; }
    CHudkit_Panel &hud_container() { return *hud_container_; }
    CHudkit_PanelUI &health_panel() { return *health_panel_; }
    CHudkit_PanelUI &armor_panel() { return *armor_panel_; }
    CHudkit_FadingPanelUI &vehicle_panel() { return *vehicle_panel_; }
    CHudkit_PanelAmmoUI &ammo_panel() { return *ammo_panel_; }
    CHudkit_PanelEnergyUI &energy_panel() { return *energy_panel_; }
    CHudkit_PanelSecretUI &secret_panel() { return *secret_panel_; }
    CHudkit_MessageBox *load_confirm_box() const { return load_confirm_box_; }
    int message_box_count() const { return static_cast<int>(message_boxes_.size()); }

private:
    class Link;

    void createHudChildren();
    void createMenus();
    void registerCommands();
    void showNotice(const char *key);
    void applyCurrentTheme();
    void destroyMessageBox(vgui::Panel *child);

    ThemeList themes_; // element 0 is the built-in default theme
    bool cursor_mode_ = true;
    bool window_open_ = false;
    int game_state_ = game_none;
    bool save_notice_ = false;
    float notice_end_ = -1.0f;
    bool hud_enabled_ = true;
    bool hud_disabled_by_command_ = false;
    int message_id_ = 0;
    int state10_value_ = 0;

    std::unique_ptr<CHudkit_Panel> game_state_panel_;
    std::unique_ptr<CHudkit_Panel> message_line_;
    std::unique_ptr<CHudkit_Panel> hud_container_;
    std::unique_ptr<CHudkit_PanelUI> health_panel_;
    std::unique_ptr<CHudkit_PanelUI> armor_panel_;
    std::unique_ptr<CHudkit_FadingPanelUI> vehicle_panel_;
    std::unique_ptr<CHudkit_PanelAmmoUI> ammo_panel_;
    std::unique_ptr<CHudkit_PanelEnergyUI> energy_panel_;
    std::unique_ptr<CHudkit_PanelSecretUI> secret_panel_;
    // The menus; each also registers itself in its own global pointer.
    std::unique_ptr<CHudkitMenu_Renderer> renderer_menu_;
    std::unique_ptr<CHudkitMenu_GameText> game_text_menu_;
    std::unique_ptr<CHudkitMenu_Keypad> keypad_menu_;
    std::unique_ptr<CHudkitMenu_Dashboard> dashboard_menu_;
    // The message boxes not yet destroyed, oldest first.
    std::vector<std::unique_ptr<CHudkit_MessageBox>> message_boxes_;
    // The box of game state 255, hidden at once when the state moves on;
    // null once it is destroyed.
    CHudkit_MessageBox *load_confirm_box_ = nullptr;

    std::unique_ptr<Link> link_;
};

// The one viewport, or null before the first init.
CHudkit_Viewport *viewport();

} // namespace hudkit
