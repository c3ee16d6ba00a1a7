// win32_platform.cpp - the real Windows behind the launcher.
#include "win32_platform.h"

#include "registry_settings_key.h"
#include "test_report.h"

#include "os/command_line.h"
#include "os/file_ops.h"
#include "os/self_path.h"
#include "os/shell_open.h"
#include "os/wide_text.h"

#include <windows.h>

#include <string>

namespace launcher {

namespace {
// A message on one report line: its line breaks written as C escapes.
std::string one_line(std::string_view text) {
    // A raw line break would spread one message over several report lines, which hold one event
    // each. CR LF between two words comes out as the four characters \r\n.
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}
} // namespace

std::string Win32Platform::launcher_path() { return os::own_executable_path(); }

std::string Win32Platform::command_line() { return os::process_command_line(); }

bool Win32Platform::file_exists(const std::string &path) { return os::file_exists(path); }

bool Win32Platform::copy_file(const std::string &from, const std::string &to) { return os::copy_file(from, to); }

bool Win32Platform::rename_file(const std::string &from, const std::string &to) {
    return os::rename_file(from, to);
}

bool Win32Platform::create_empty_file(const std::string &path) { return os::create_empty_file(path); }

bool Win32Platform::write_whole_file(const std::string &path, std::string_view bytes) {
    return os::write_whole_file(path, bytes);
}

// A null caption gives the system's default one.
MessageAnswer Win32Platform::show_warning(std::string_view text, MessageButtons buttons) {
    // Written first because MessageBoxW returns only once the box has been answered; a test can
    // read the text while it is still open.
    if (report_)
        report_->line("message " + one_line(text));
    const UINT style = MB_ICONWARNING | (buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK);
    // The widened text is a temporary that lives until the whole call is done, so its pointer
    // stays valid while the box is open. A null owner_ gives a box without an owner window.
    const int answer = MessageBoxW(static_cast<HWND>(owner_), os::widen(text).c_str(), nullptr, style);
    if (answer == IDYES)
        return MessageAnswer::Yes;
    if (answer == IDNO)
        return MessageAnswer::No;
    // Reached for OK and also for 0, which MessageBoxW returns when it fails.
    return MessageAnswer::Ok;
}

bool Win32Platform::start_program(const std::string &file, const std::string &parameters,
                                  const std::string &directory) {
    return os::run_program(file, parameters, directory);
}

void Win32Platform::shell_open(const std::string &file, const std::string &parameters,
                               const std::string &directory) {
    if (report_)
        report_->line("open " + file);
    os::shell_open(file, parameters, directory);
}

std::unique_ptr<SettingsKey> Win32Platform::open_settings_key(std::string_view key) {
    return std::make_unique<RegistrySettingsKey>(key);
}

void Win32Platform::end_application() {
    if (report_)
        report_->line("end");
    // This queues WM_QUIT on the calling thread and returns at once. The message loop ends when
    // GetMessageW then yields 0, so the call belongs on the loop's thread.
    PostQuitMessage(0);
}

} // namespace launcher
