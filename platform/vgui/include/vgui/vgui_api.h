// vgui_api.h - export marker of the widget toolkit library.
//
// The toolkit is one shared library for the whole process, as the engine's
// toolkit DLL is: the host and every plug-in must see the same application
// object, texture table and type information, so its classes are exported
// and nobody links a private copy.
#pragma once

#define VGUI_API __attribute__((visibility("default")))
