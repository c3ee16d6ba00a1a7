// renderer_menu.h - CHudkitMenu_Renderer: fifteen check boxes bound to the
// host renderer's console variables, in three groups. Opened by
// "menu_renderer"; each click sends its variable at once (no apply step).
// The boxes read their variables when the window is built and then keep the
// state of their last click.
#pragma once

#include "panels/check_box.h"
#include "panels/field_set.h"
#include "panels/window.h"

#include <memory>
#include <vector>

namespace hudkit {

// One box of the menu: caption, variable, the values a click sends when it
// switches the box on and off, and its hint (null for none).
struct RendererOption {
    const char *caption;
    const char *variable;
    int on_value;
    int off_value;
    const char *tooltip;
};

class CHudkitMenu_Renderer : public CHudkit_Window {
public:
    static constexpr int option_count = 15;

    explicit CHudkitMenu_Renderer(vgui::Panel *parent); // the viewport, as for every window
    ~CHudkitMenu_Renderer() override;

    // The box of `variable`, or null.
    CHudkit_CheckBox *box(const char *variable);

private:
    std::vector<std::unique_ptr<CHudkit_FieldSet>> groups_;
    std::vector<std::unique_ptr<CHudkit_CheckBox>> boxes_;
};

// The one renderer menu, or null while there is none.
CHudkitMenu_Renderer *renderer_menu();

// The fifteen options in menu order; the dev host registers the same
// variables.
const RendererOption (&renderer_options())[CHudkitMenu_Renderer::option_count];

} // namespace hudkit
