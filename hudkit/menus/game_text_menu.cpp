// game_text_menu.cpp - CHudkitMenu_GameText.
#include "menus/game_text_menu.h"

#include "display/design_grid.h"
#include "resources/text_lookup.h"

namespace hudkit {

namespace {

// Shows one text at a time in a window that is sized to fit it. The constructor creates the text
// panel and the button with provisional geometry and keeps the window hidden. showText then sets
// the text, measures it and derives the window height, the window position and the button position
// from that one measurement, so it has to run before the window is worth showing.
CHudkitMenu_GameText *instance = nullptr;

// Design values.
constexpr int window_x = 120, window_y = 50, window_wide = 400, window_tall = 390;
constexpr int text_x = 10, text_y = 30, text_margin = 20;
constexpr int frame_tall = 80;  // title bar, margins and the button row around the text
constexpr int button_wide = 60, button_tall = 22;
constexpr int button_bottom = 74; // the button's lower edge, below the text's top + frame
constexpr int screen_wide = 640, screen_tall = 480;

constexpr int start_text_tall = 64; // pixels, until the first text is set
constexpr int text_font = 1;
constexpr int button_font = 1;
constexpr int button_corner = 2;

} // namespace

CHudkitMenu_GameText *game_text_menu() { return instance; }

CHudkitMenu_GameText::CHudkitMenu_GameText(vgui::Panel *parent)
    : CHudkit_Window(parent, "", scale_x(window_x), scale_y(window_y), scale_x(window_wide), scale_y(window_tall)) {
    instance = this;
    setOpacity(0.0f);
    setVisible(false);

    // The width is final and decides where lines wrap; the height only lasts until showText
    // measures real text.
    text_panel_ = std::make_unique<CHudkit_TextPanel>(scale_x(text_x), scale_y(text_y),
                                                      scale_x(window_wide) - scale_x(text_margin), start_text_tall);
    text_panel_->setParent(this);
    text_panel_->setFont(text_font);
    text_panel_->setWrap(true);

    ok_button_ = std::make_unique<CHudkit_Button>("", CHudkit_Button::mode_close, 0, 0, scale_x(button_wide),
                                                  scale_y(button_tall));
    ok_button_->setParent(this);
    ok_button_->setFont(button_font);
    ok_button_->setTooltip(lookup("VGUI_HintClose"), parent);
    ok_button_->setBorderEnabled(true);
    ok_button_->setCornerSize(button_corner);
    ok_button_->setText(lookup("VGUI_OK"));

    changeColor();
}

CHudkitMenu_GameText::~CHudkitMenu_GameText() {
    if (instance == this)
        instance = nullptr;
}

// The measured height th is already in pixels, so it is added to scaled values and never scaled
// itself. With both scales at 1 and th = 100, the window is 180 tall at y (480 - 80 - 100) / 2 =
// 150, and the button sits at x 170, y 74 + 100 - 22 = 152, which leaves 6 below it.
void CHudkitMenu_GameText::showText(const char *title_key, const char *text_key) {
    setTitle(lookup_level(title_key));
    text_panel_->setText(lookup_level(text_key));
    int text_wide = 0, th = 0;
    text_panel_->getTextImage()->getTextSize(text_wide, th);

    text_panel_->setSize(scale_x(window_wide) - scale_x(text_margin), th);
    setSize(scale_x(window_wide), scale_y(frame_tall) + th);
    setPos((scale_x(screen_wide) - scale_x(window_wide)) / 2, (scale_y(screen_tall) - scale_y(frame_tall) - th) / 2);
    ok_button_->setPos((scale_x(window_wide) - scale_x(button_wide)) / 2,
                       scale_y(button_bottom) + th - scale_y(button_tall));
}

} // namespace hudkit
