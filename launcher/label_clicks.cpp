// label_clicks.cpp - presses and releases on the action labels.
#include "label_clicks.h"

namespace launcher {

void LabelClicks::pressed(std::optional<LabelRole> under, PressKind kind) {
    pressed_ = kind == PressKind::Single ? under : std::nullopt;
}

std::optional<LabelRole> LabelClicks::released(std::optional<LabelRole> under) {
    const std::optional<LabelRole> clicked = pressed_ == under ? pressed_ : std::nullopt;
    pressed_.reset();
    return clicked;
}

} // namespace launcher
