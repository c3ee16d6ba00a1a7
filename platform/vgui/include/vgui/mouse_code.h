// mouse_code.h - mouse buttons as the toolkit reports them.
#pragma once

namespace vgui {

enum class MouseCode { left = 0, right = 1, middle = 2 };

// Codes compare with their numbers (0 left, 1 right, 2 middle), so handlers
// can test `code == 0` as the toolkit's users write it.
constexpr bool operator==(MouseCode code, int number) { return static_cast<int>(code) == number; }
constexpr int mouse_code_number(MouseCode code) { return static_cast<int>(code); }

} // namespace vgui
