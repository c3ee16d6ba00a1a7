// panel_secret_ui.h - CHudkit_PanelSecretUI: the "secret found" notice with
// the count of found and total secrets. It fades in (0.5 s) when a nonzero
// pair arrives, stays until 6 s of host time after the call, then fades out
// (1 s). A zero pair hides it at once; a new pair restarts the 6 s.
#pragma once

#include "panels/panel.h"

#include "vgui/label.h"

#include <memory>

namespace hudkit {

class CHudkit_PanelSecretUI : public CHudkit_Panel {
public:
    CHudkit_PanelSecretUI(int x, int y, int wide, int tall);

    virtual void setSecrets(int first, int second);

    void changeColor() override;
    void think() override;

    bool isShown() const { return shown_ != 0; }
    float getTransparency() const { return transparency_; }
    vgui::Label &titleLabel() { return *title_label_; }
    vgui::Label &textLabel() { return *text_label_; }

private:
    std::unique_ptr<vgui::Label> title_label_;
    std::unique_ptr<vgui::Label> text_label_;
    float transparency_ = 1.0f;
    int shown_ = 0;
    float shown_at_ = 0.0f; // host time of the last nonzero pair
};

} // namespace hudkit
