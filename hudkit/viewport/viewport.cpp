// viewport.cpp - CHudkit_Viewport: construction, reset, cursor mode, the
// think pass and painting. Game states and HUD values are in
// viewport_state.cpp, the console commands in viewport_commands.cpp.
#include "viewport/viewport.h"

#include "display/current_theme.h"
#include "display/design_grid.h"
#include "hud/fading_panel_ui.h"
#include "hud/panel_ammo_ui.h"
#include "hud/panel_energy_ui.h"
#include "hud/panel_secret_ui.h"
#include "hud/panel_ui.h"
#include "interface/frame_globals.h"
#include "interface/host_calls.h"
#include "menus/dashboard_menu.h"
#include "menus/game_text_menu.h"
#include "menus/keypad_menu.h"
#include "menus/renderer_menu.h"
#include "panels/message_box.h"
#include "panels/window.h"
#include "resources/font_list.h"
#include "resources/text_lookup.h"

#include "vgui/app.h"

#include <vector>

namespace hudkit {

namespace {

// Set on the constructor's first line, before any child is made, so code that runs while the
// children are built can already call viewport().
CHudkit_Viewport *instance = nullptr;

constexpr int font_title = 2;
constexpr int font_extra_title = 5;
// Passed as the alpha of a background colour. In vgui alpha runs backwards: 0 is opaque and 255 is
// fully transparent.
constexpr int invisible = 255;
constexpr int health_warning = 15;
constexpr int energy_warning = 15;
constexpr int start_health = 100;

// A panel at a rectangle of the design grid.
template <class T, class... Args> std::unique_ptr<T> make_at(vgui::Panel *parent, int x, int y, int w, int h,
                                                             Args &&...args) {
    // The rectangle goes last, after the forwarded arguments, so T's constructor must end in x, y,
    // width and height. The caller owns the panel through the returned pointer; the parent only
    // links to it.
    auto panel = std::make_unique<T>(std::forward<Args>(args)..., scale_x(x), scale_y(y), scale_x(w), scale_y(h));
    panel->setParent(parent);
    return panel;
}

// Returns a copy of the child list, so a loop body may add or remove children without shifting the
// indices it walks. The pointers are not owned and dangle once a child is destroyed.
std::vector<vgui::Panel *> children_of(const vgui::Panel &panel) {
    std::vector<vgui::Panel *> children;
    for (int i = 0; i < panel.getChildCount(); ++i)
        children.push_back(panel.getChild(i));
    return children;
}

} // namespace

// What the interface (operations, key hook, key filter) reaches.
class CHudkit_Viewport::Link : public ViewportLink {
public:
    // Constructing the link publishes the viewport to the interface and destroying it withdraws
    // it, so its lifetime bounds every call that arrives this way.
    explicit Link(CHudkit_Viewport &view) : view_(view) { set_viewport_link(this); }
    ~Link() override { set_viewport_link(nullptr); }

    void set_cursor_mode(bool on) override { view_.set_cursor_mode(on); }
    bool get_cursor_mode() const override { return view_.get_cursor_mode(); }
    void think() override { view_.think(); }
    void set_state(int state, int value) override { view_.SetState(state, value); }
    bool input_captured() const override { return view_.input_captured(); }
    bool save_notice_active() const override { return view_.save_notice_active(); }
    bool close_top_window() override { return view_.closeTopWindow(); }
    // False means the key was not taken because the keypad is missing or hidden.
    bool keypad_press(char c) override {
        CHudkitMenu_Keypad *keypad = keypad_menu();
        if (!keypad || !keypad->isVisible())
            return false;
        keypad->pressKey(c);
        return true;
    }

private:
    CHudkit_Viewport &view_;
};

CHudkit_Viewport *viewport() { return instance; }

CHudkit_Viewport::CHudkit_Viewport(int x, int y, int wide, int tall) : vgui::Panel(x, y, wide, tall) {
    instance = this;
    set_theme_list(&themes_);
    // Starts as true so that the set_cursor_mode(false) in reset() sees a change. With false it
    // would return early and the cursor would never be set to none.
    cursor_mode_ = true;
    window_open_ = false;
    load_confirm_box_ = nullptr;
    themes_.LoadThemes(); // after the default theme, which the list starts with
    // Runs before any panel exists, so reset() must not touch the panels. It also rebuilds the
    // fonts before the panels below pick theirs.
    reset();
    createHudChildren();
    createMenus();
    registerCommands();
    // Comes last because think() and the state calls that arrive through the link dereference the
    // panels and menus.
    link_ = std::make_unique<Link>(*this);
}

CHudkit_Viewport::~CHudkit_Viewport() {
    // Cuts off the interface first, so no call can reach a viewport that is being torn down.
    link_.reset();
    // A viewport that is no longer the current one leaves the newer one's pointer and theme list
    // alone.
    if (instance == this) {
        instance = nullptr;
        set_theme_list(nullptr);
    }
}

void CHudkit_Viewport::createHudChildren() {
    // Centred on the 640-wide design grid: (640 - 360) / 2 = 140.
    game_state_panel_ = make_at<CHudkit_Panel>(this, 140, 220, 360, 40);
    game_state_panel_->setFont(font_extra_title);
    game_state_panel_->setVisible(false);

    message_line_ = make_at<CHudkit_Panel>(this, 30, 10, 580, 30);
    message_line_->setFont(font_title);
    message_line_->setVisible(false);
    message_line_->setOpacity(0.0f);

    // Covers the whole design grid from 0, 0, so the HUD panels inside it use the same coordinates
    // as direct children of the viewport.
    hud_container_ = make_at<CHudkit_Panel>(this, 0, 0, 640, 480);
    hud_container_->setVisible(true);
    hud_container_->setBgColor(0, 0, 0, invisible);

    vgui::Panel *hud = hud_container_.get();
    health_panel_ = make_at<CHudkit_PanelUI>(hud, 10, 430, 120, 40, lookup("UI_Health"), start_health, 0);
    health_panel_->setWarningThreshold(health_warning);
    armor_panel_ = make_at<CHudkit_PanelUI>(hud, 140, 430, 120, 40, lookup("UI_Armor"), 0, 0);
    vehicle_panel_ = make_at<CHudkit_FadingPanelUI>(hud, 10, 360, 120, 60, lookup("UI_Vehicle"), 0, 0);
    ammo_panel_ = make_at<CHudkit_PanelAmmoUI>(hud, 510, 430, 120, 40, lookup("UI_Ammo"), 0, 0, 0);
    ammo_panel_->setVisible(false);
    // Uses the same rectangle as the vehicle panel, so a change to one position concerns both.
    energy_panel_ = make_at<CHudkit_PanelEnergyUI>(hud, 10, 360, 120, 60, lookup("UI_Energy"),
                                                   lookup("UI_Flashlight"), 0);
    energy_panel_->setWarningThreshold(energy_warning);
    secret_panel_ = make_at<CHudkit_PanelSecretUI>(hud, 10, 200, 220, 60);
}

void CHudkit_Viewport::SetCurrentTheme(int index) {
    if (themes_.SetCurrentTheme(index))
        applyCurrentTheme();
}

void CHudkit_Viewport::SetCurrentTheme(const char *name) {
    if (themes_.SetCurrentTheme(name))
        applyCurrentTheme();
}

// Every panel recolours itself and passes the colours to its children; the
// HUD container keeps its transparent background, so only its children are
// told.
void CHudkit_Viewport::applyCurrentTheme() {
    for (vgui::Panel *child : children_of(*this)) {
        // A cross-cast: children that do not implement the colour interface give null and are
        // skipped.
        auto *proxy = dynamic_cast<IHudkit_ChangeColorProxy *>(child);
        if (!proxy)
            continue;
        if (child != hud_container_.get()) {
            proxy->changeColor();
            continue;
        }
        for (vgui::Panel *hud_child : children_of(*child))
            if (auto *hud_proxy = dynamic_cast<IHudkit_ChangeColorProxy *>(hud_child))
                hud_proxy->changeColor();
    }
}

void CHudkit_Viewport::createMenus() {
    // In this order: renderer, game text, keypad, dashboard. Each window
    // joins the viewport as it is made, its tooltips after it.
    renderer_menu_ = std::make_unique<CHudkitMenu_Renderer>(this);
    game_text_menu_ = std::make_unique<CHudkitMenu_GameText>(this);
    keypad_menu_ = std::make_unique<CHudkitMenu_Keypad>(this);
    dashboard_menu_ = std::make_unique<CHudkitMenu_Dashboard>(this);
}

void CHudkit_Viewport::reset() {
    set_cursor_mode(false);
    font_list().RebuildFonts();
    // Assigned directly instead of through SetGameState, since the constructor gets here before
    // the notice panel is made.
    game_state_ = game_none;
    save_notice_ = false;
    // Negative means no end time; think() only compares values above zero.
    notice_end_ = -1.0f;
    hud_enabled_ = true;
    hud_disabled_by_command_ = false;
    message_id_ = 0;
    state10_value_ = 0;
}

void CHudkit_Viewport::set_cursor_mode(bool on) {
    // think() calls this on every pass, so the cursor is only touched when the mode really
    // changes.
    if (on == cursor_mode_)
        return;
    vgui::App *app = vgui::App::getInstance();
    using Cursor = vgui::Scheme::SchemeCursor;
    app->setCursorOveride(app->getScheme()->getCursor(on ? Cursor::arrow : Cursor::none));
    cursor_mode_ = on;
    if (!on)
        reset_mouse();
}

void CHudkit_Viewport::think() {
    for (vgui::Panel *child : children_of(*this))
        if (auto *thinker = dynamic_cast<IHudkit_ThinkProxy *>(child))
            thinker->think();
    // Removes at most one closed child per pass; further ones wait for the next pass.
    for (vgui::Panel *child : children_of(*this)) {
        auto *removable = dynamic_cast<IHudkit_DeleteProxy *>(child);
        if (removable && removable->shouldRemove()) {
            // Detached before it is destroyed, so the viewport's child list never holds a freed
            // panel.
            removeChild(child);
            destroyMessageBox(child);
            // Destroying a box also takes its tooltips out of the viewport, so the rest of this
            // copied list may point to freed panels.
            break;
        }
    }
    CHudkit_Window *open = nullptr;
    for (vgui::Panel *child : children_of(*this)) {
        auto *window = dynamic_cast<CHudkit_Window *>(child);
        if (window && window->isVisible()) {
            open = window;
            break;
        }
    }
    // Worked out after the removal above, from a fresh child list, and it drives the cursor: shown
    // exactly while some window is visible.
    window_open_ = open != nullptr;
    set_cursor_mode(window_open_);

    // With notice_end_ at 12.0, the fade is requested once current_time passes 12.0. The state
    // returns to game_none only when the panel has become invisible.
    if (save_notice_ && notice_end_ > 0.0f && notice_end_ < current_time)
        game_state_panel_->fadeOut();
    if (save_notice_ && !game_state_panel_->isVisible())
        SetGameState(game_none);

    // The cursor mode was just updated, so here it means "a window is open". Opening a window
    // while paused drops the paused state, and closing it brings the state back. The load
    // confirmation ends once no window is visible.
    if (paused && !cursor_mode_)
        SetGameState(game_paused);
    else if (game_state_ == game_paused || (game_state_ == game_load_confirm && !cursor_mode_))
        SetGameState(game_none);
}

CHudkit_MessageBox *CHudkit_Viewport::showMessageBox(const char *text, const char *title, const char *command,
                                                     int flags) {
    // The returned pointer is borrowed: it is valid only until a think pass destroys the box.
    message_boxes_.push_back(std::make_unique<CHudkit_MessageBox>(this, text, title, command, flags));
    return message_boxes_.back().get();
}

// A detached child that is one of our message boxes is destroyed; its
// buttons' tooltips leave the viewport with it. Other detached children are
// left to whoever made them.
void CHudkit_Viewport::destroyMessageBox(vgui::Panel *child) {
    for (auto it = message_boxes_.begin(); it != message_boxes_.end(); ++it) {
        if (it->get() != child)
            continue;
        // Cleared before the erase, so load_confirm_box() never returns a destroyed box.
        if (load_confirm_box_ == it->get())
            load_confirm_box_ = nullptr;
        // Frees the box and invalidates the iterator, so the loop must end here.
        message_boxes_.erase(it);
        return;
    }
}

bool CHudkit_Viewport::closeTopWindow() {
    // Goes backwards because later children are drawn on top.
    for (int i = getChildCount() - 1; i >= 0; --i) {
        auto *window = dynamic_cast<CHudkit_Window *>(getChild(i));
        // A window that is still fading out counts as visible, so it is picked again and the call
        // still returns true.
        if (window && window->isVisible()) {
            window->fadeOut();
            return true;
        }
    }
    return false;
}

void CHudkit_Viewport::paintBackground() {
    int extents[4];
    getAbsExtents(extents[0], extents[1], extents[2], extents[3]);
    viewport_paint_background(extents);
}

void CHudkit_Viewport::paint() {}

} // namespace hudkit
