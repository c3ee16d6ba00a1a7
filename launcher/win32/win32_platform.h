// win32_platform.h - the launcher's platform on Windows: files, processes
// and the shell from nw_os, message boxes from user32, the stored choices in
// the current user's registry.
//
// The owner handle is the window's HWND. end_application() posts the quit
// message; before the message loop runs the program checks the window's
// application_ended() instead. With a report (test_report.h) every message
// box text is reported before the box is shown.
#pragma once

#include "launcher_platform.h"

namespace launcher {

class TestReport;

class Win32Platform final : public LauncherPlatform {
public:
    explicit Win32Platform(TestReport *report = nullptr) : report_(report) {}

    // `owner` is the window's HWND.
    void set_owner(OwnerHandle owner) override { owner_ = owner; }

    std::string launcher_path() override;
    std::string command_line() override;

    bool file_exists(const std::string &path) override;
    bool copy_file(const std::string &from, const std::string &to) override;
    bool rename_file(const std::string &from, const std::string &to) override;
    bool create_empty_file(const std::string &path) override;
    bool write_whole_file(const std::string &path, std::string_view bytes) override;

    MessageAnswer show_warning(std::string_view text, MessageButtons buttons) override;
    bool start_program(const std::string &file, const std::string &parameters,
                       const std::string &directory) override;
    void shell_open(const std::string &file, const std::string &parameters,
                    const std::string &directory) override;
    // The registry key below HKEY_CURRENT_USER; its sections are subkeys.
    std::unique_ptr<SettingsKey> open_settings_key(std::string_view key) override;
    void end_application() override;

private:
    TestReport *report_;
    OwnerHandle owner_ = nullptr;
};

} // namespace launcher
