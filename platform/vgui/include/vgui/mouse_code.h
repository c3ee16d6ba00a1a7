// mouse_code.h - mouse buttons as the toolkit reports them.
#pragma once

namespace vgui {

enum class MouseCode { left = 0, right = 1, middle = 2 };

} // namespace vgui
