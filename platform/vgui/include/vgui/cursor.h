// cursor.h - a mouse cursor shape.
#pragma once

#include "vgui/vgui_api.h"

namespace vgui {

class VGUI_API Cursor {
public:
    enum class Shape { none, arrow };

    explicit Cursor(Shape shape) : shape_(shape) {}
    Shape getShape() const { return shape_; }
    bool isVisible() const { return shape_ != Shape::none; }

private:
    Shape shape_;
};

} // namespace vgui
