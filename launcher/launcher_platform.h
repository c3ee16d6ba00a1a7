// launcher_platform.h - everything the launcher asks of the system.
//
// The launcher's logic talks to the system only through this interface: the
// program passes SystemPlatform (the real files, processes, message boxes
// and settings store), tests pass a fake that records what was asked and
// answers message boxes from a script. All calls come from the window's
// thread. Paths are plain text and used exactly as given.
#pragma once

#include "settings_key.h"

#include <memory>
#include <string>
#include <string_view>

namespace launcher {

// The window that owns the launcher's message boxes, as its front end knows
// it: the Qt program passes its QWidget, the Windows program its HWND. The
// logic only hands it back to the platform of the same front end.
using OwnerHandle = void *;

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class LauncherPlatform {
public:
    virtual ~LauncherPlatform() = default;

    // The window that owns the message boxes. Set by the window as soon as it
    // exists, before anything can show a box; null means no owner.
    virtual void set_owner(OwnerHandle owner) = 0;

    // Full path of the launcher's own executable file.
    virtual std::string launcher_path() = 0;
    // The launcher's command line, whole, program path first.
    virtual std::string command_line() = 0;

    // Files. Relative paths are taken against the process's working folder.
    virtual bool file_exists(const std::string &path) = 0;
    virtual bool copy_file(const std::string &from, const std::string &to) = 0;
    virtual bool rename_file(const std::string &from, const std::string &to) = 0;
    virtual bool create_empty_file(const std::string &path) = 0;
    virtual bool write_whole_file(const std::string &path, std::string_view bytes) = 0;

    // A warning message box with the system's default caption, owned by the
    // window; blocks until answered.
    virtual MessageAnswer show_warning(std::string_view text, MessageButtons buttons) = 0;

    // Runs the program `file` with `parameters` as its argument list, in
    // `directory`, detached. False when it could not be started; a file that
    // cannot be run is never handed to a document opener instead.
    virtual bool start_program(const std::string &file, const std::string &parameters,
                               const std::string &directory) = 0;

    // The shell's "open" verb for an address or a document, shown normally;
    // the result is not examined.
    virtual void shell_open(const std::string &file, const std::string &parameters,
                            const std::string &directory) = 0;

    // Opens the current user's settings key `key`, creating it when missing.
    virtual std::unique_ptr<SettingsKey> open_settings_key(std::string_view key) = 0;

    // Asks the application to end once control returns to its event loop.
    virtual void end_application() = 0;
};

} // namespace launcher
