// system_platform.h - the launcher's platform over the real system: files
// and processes from nw_os, message boxes and the settings store from
// nw_qtshell.
//
// Needs the application object to exist before the first message box.
// end_application() leaves the running event loop; before the loop runs it
// does nothing, so the program checks the window's application_ended().
#pragma once

#include "launcher_platform.h"

class QWidget;

namespace launcher {

class SystemPlatform final : public LauncherPlatform {
public:
    // `owner` is the window's QWidget.
    void set_owner(OwnerHandle owner) override { owner_ = static_cast<QWidget *>(owner); }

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
    std::unique_ptr<SettingsKey> open_settings_key(std::string_view key) override;
    void end_application() override;

private:
    QWidget *owner_ = nullptr;
};

} // namespace launcher
