// label_clicks.h - when the mouse on an action label (Continue, Exit, the
// title) is a click that runs the label's action.
//
// A click is a release over the label the button went down on. The second
// press of a double click starts none: a double click is one click, so a
// double click on the title opens the web page once, not twice, and one on
// Continue runs Continue once.
//
// Call order: pressed() for every left-button press in the window, with the
// action label under the mouse (none elsewhere) and whether the system took
// it as the second press of a double click; released() for the release that
// follows, with the label under the mouse then. A press that has not been
// released yet is replaced by the next press.
#pragma once

#include "window_layout.h"

#include <optional>

namespace launcher {

enum class PressKind { Single, SecondOfDouble };

class LabelClicks {
public:
    void pressed(std::optional<LabelRole> under, PressKind kind);
    // The label whose action is to run, or none.
    std::optional<LabelRole> released(std::optional<LabelRole> under);

private:
    std::optional<LabelRole> pressed_;
};

} // namespace launcher
