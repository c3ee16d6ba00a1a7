// legend_library.cpp - the dialog library's one export: legend_show, which
// the scripting plug-in's VM_Legend calls.
//
// It uses the host's QApplication when the host has one. Otherwise it makes
// its own on first use and keeps it for the life of the process (a toolkit
// application cannot be made twice safely) - but only when a display the
// user can see is reachable: the toolkit ends the process when it cannot
// open its display, and a dialog on an invisible platform could never be
// closed, which would hang the host.
#include "flags_dialog_window.h"
#include "legend_table.h"
#include "table_store.h"

#include "os/display_probe.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Platforms that show nothing on a screen.
constexpr std::string_view invisible_platforms[] = {"offscreen", "minimal", "minimalegl"};
constexpr const char *default_platform = "xcb";

// The platform the toolkit would use, without its options ("xcb:opt" -> "xcb").
std::string chosen_platform() {
    const char *named = std::getenv("QT_QPA_PLATFORM");
    std::string platform = named && named[0] ? named : default_platform;
    return platform.substr(0, platform.find(':'));
}

bool platform_usable(const std::string &platform, std::string &why) {
    for (std::string_view invisible : invisible_platforms)
        if (platform == invisible) {
            why = "no display: the window platform \"" + platform + "\" shows nothing on screen";
            return false;
        }
    if (platform == default_platform)
        return os::x_display_available(why);
    return true; // another platform the user chose on purpose
}

// The application the dialog runs in, or null with `why` set.
QApplication *application(std::string &why) {
    if (QCoreApplication *existing = QCoreApplication::instance()) {
        auto *widgets = qobject_cast<QApplication *>(existing);
        if (!widgets)
            why = "the host's application has no widgets";
        return widgets;
    }
    std::string platform = chosen_platform();
    if (!platform_usable(platform, why))
        return nullptr;
    // The toolkit keeps argc and argv for the application's whole life.
    static int argc = 1;
    static char program[] = "mapscript";
    static char *argv[] = {program, nullptr};
    return new QApplication(argc, argv); // kept until the process ends
}

void tell(char *message, int32_t size, const std::string &text) {
    if (message && size > 0)
        std::snprintf(message, static_cast<size_t>(size), "%s", text.c_str());
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t legend_show(const legend_store_table *store, char *message,
                                                                      int32_t message_size) {
    tell(message, message_size, "");
    if (!table_store::accepts(store)) {
        tell(message, message_size, "the flags store table was refused");
        return 0;
    }
    std::string why;
    if (!application(why)) {
        tell(message, message_size, why);
        return 0;
    }
    table_store flags(*store);
    flags_dialog_window dialog(flags, QApplication::activeWindow());
    dialog.run();
    return 1;
}
