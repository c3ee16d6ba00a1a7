// check_box.h - CHudkit_CheckBox: a box bound to a console variable.
//
// The box is the square at the panel's left edge, as wide as the panel is
// tall; the caption stands to its right. The box starts checked when the
// variable's integer part is above 0 and is not the off value (so give the
// off value before the first click or setChecked). A left click inside the box sends
// "<variable> <value>\n" through client_cmd (on_value when it was unchecked,
// off_value when checked) and toggles; clicks on the caption do nothing. The
// box does not follow later changes of the variable.
#pragma once

#include "panels/bit_button.h"

namespace hudkit {

class CHudkit_CheckBox : public CHudkit_BitButton {
public:
    static constexpr int variable_capacity = 32; // 31 characters and the terminator

    CHudkit_CheckBox(const char *text, const char *variable, int x, int y, int wide, int tall);

    void paintBackground() override;
    void internalMousePressed(vgui::MouseCode code) override;
    void internalMouseReleased(vgui::MouseCode code) override;

    virtual void setChecked(bool state);
    virtual void setOnValue(int value);
    virtual void setOffValue(int value);
    // The toolkit's cursor lies in the box (edges included).
    virtual bool isCursorInBox();

    bool isChecked() const { return checked_; }

private:
    // The command for the next click, from the current state.
    void buildCommand();
    // The state the variable read at construction stands for.
    bool startsOn() const;

    bool checked_ = false;
    float start_value_ = 0.0f;     // integer part of the variable at construction
    bool follows_variable_ = true; // no click or setChecked yet
    char variable_[variable_capacity] = {};
    int on_value_ = 1;
    int off_value_ = 0;
};

} // namespace hudkit
