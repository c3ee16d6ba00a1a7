// string_copy.h - the toolkit's bounded string copy.
#pragma once

#include "vgui/vgui_api.h"

// Copies at most size - 1 bytes of `source` into `destination` and
// terminates it. Nothing is written when `size` is not positive or the
// destination is null; a null source copies as the empty string.
VGUI_API void vgui_strcpy(char *destination, int size, const char *source);
