// frame_window_none.cpp - the window of a build that has no window toolkit
// (the i686 Linux build, and Windows until its own window is written):
// every open is refused with the reason, so a host falls back cleanly.
#include "framewindow/frame_window.h"

namespace framewindow {

std::unique_ptr<FrameWindow> open_frame_window(const std::string &, int, int, WindowEvents &, std::string &why) {
    why = "this build has no window (it was built without a window toolkit)";
    return nullptr;
}

} // namespace framewindow
