// main.cpp - nightwell, the launcher: shows the graphics settings window on
// the first run or with "-setup", otherwise starts the engine at once.
#include "launcher_window.h"
#include "system_platform.h"
#include "window_layout.h"
#include "nw_version.h"

#include <QApplication>
#include <QIcon>

namespace {
// The application icon, built into the program with the background.
const char *const application_icon = ":/nightwell/icon.jpg";
} // namespace

int main(int argc, char *argv[]) {
    if (nw_version_requested(argc, argv, "nightwell"))
        return 0;
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8(launcher::ApplicationTitle.data(),
                                                              static_cast<qsizetype>(launcher::ApplicationTitle.size())));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(application_icon)));

    launcher::SystemPlatform platform;
    launcher::TForm1 form(platform);
    // An automatic start that reached the engine ends here, unseen.
    if (form.application_ended())
        return 0;
    form.show();
    return QApplication::exec();
}
