// main.cpp - nightwell.exe, the launcher on Windows: shows the graphics
// settings window on the first run or with "-setup", otherwise starts the
// engine at once.
#include "launcher_form.h"
#include "test_report.h"
#include "win32_platform.h"
#include "nw_version.h"
#include "os/stdout_bytes.h"

#include <windows.h>
#include <commctrl.h>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Printed to the standard output the caller gave (a pipe or a file; a
    // window program gets no console of its own), before any window opens.
    os::stdout_bytes(); // the same bytes as the Linux launcher prints
    if (nw_version_requested(__argc, __argv, "nightwell"))
        return 0;
    // The manifest asks for the common controls with visual styles.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    std::unique_ptr<launcher::TestReport> report = launcher::TestReport::from_environment();
    launcher::Win32Platform platform(report.get());
    launcher::TForm1 form(instance, platform, report.get());
    if (!form.created())
        return 1;
    // An automatic start that reached the engine ends here, unseen.
    if (form.application_ended())
        return 0;
    form.show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.preview_message(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
