// vgui_api.h - export marker of the widget toolkit library.
//
// The toolkit is one shared library for the whole process, as the engine's
// toolkit DLL is: the host and every plug-in must see the same application
// object, texture table and type information, so its classes are exported
// and nobody links a private copy.
//
// On Windows the classes cross a DLL boundary: the DLL exports them
// (NW_VGUI_BUILD, set by its own build only) and every user imports them, so
// that their static data and type information stay the DLL's one copy.
#pragma once

#if defined(_WIN32)
#if defined(NW_VGUI_BUILD)
#define VGUI_API __declspec(dllexport)
#else
#define VGUI_API __declspec(dllimport)
#endif
#else
#define VGUI_API __attribute__((visibility("default")))
#endif
