// system_platform.cpp - the real system behind the launcher.
#include "system_platform.h"

#include "system_settings_key.h"

#include "os/command_line.h"
#include "os/file_ops.h"
#include "os/self_path.h"
#include "os/shell_open.h"
#include "qtshell/message_box.h"

#include <QCoreApplication>

namespace launcher {

namespace {
// Carries out the launcher's platform calls by handing them to the os and qtshell libraries. Only
// message boxes need translating: the button set goes out through to_shell and the answer comes
// back through from_shell, which keeps the toolkit's enums out of the launcher's interface. The
// owner window is the one piece of state kept between calls.
qtshell::MessageButtons to_shell(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? qtshell::MessageButtons::YesNo : qtshell::MessageButtons::Ok;
}

MessageAnswer from_shell(qtshell::MessageAnswer answer) {
    if (answer == qtshell::MessageAnswer::Yes)
        return MessageAnswer::Yes;
    if (answer == qtshell::MessageAnswer::No)
        return MessageAnswer::No;
    // Whatever is neither Yes nor No ends up as Ok, so a caller that asked a YesNo question should
    // test for Yes.
    return MessageAnswer::Ok;
}
} // namespace

std::string SystemPlatform::launcher_path() { return os::own_executable_path(); }

std::string SystemPlatform::command_line() { return os::process_command_line(); }

bool SystemPlatform::file_exists(const std::string &path) { return os::file_exists(path); }

bool SystemPlatform::copy_file(const std::string &from, const std::string &to) { return os::copy_file(from, to); }

bool SystemPlatform::rename_file(const std::string &from, const std::string &to) {
    return os::rename_file(from, to);
}

bool SystemPlatform::create_empty_file(const std::string &path) { return os::create_empty_file(path); }

bool SystemPlatform::write_whole_file(const std::string &path, std::string_view bytes) {
    return os::write_whole_file(path, bytes);
}

MessageAnswer SystemPlatform::show_warning(std::string_view text, MessageButtons buttons) {
    // owner_ is null until set_owner has been called, and is passed on as it is.
    return from_shell(qtshell::show_message_box(owner_, text, qtshell::default_message_caption,
                                                qtshell::MessageIcon::Warning, to_shell(buttons)));
}

bool SystemPlatform::start_program(const std::string &file, const std::string &parameters,
                                   const std::string &directory) {
    return os::run_program(file, parameters, directory);
}

void SystemPlatform::shell_open(const std::string &file, const std::string &parameters,
                                const std::string &directory) {
    os::shell_open(file, parameters, directory);
}

std::unique_ptr<SettingsKey> SystemPlatform::open_settings_key(std::string_view key) {
    // The caller owns the key, and each call makes a new one.
    return std::make_unique<SystemSettingsKey>(key);
}

// This asks the event loop to return with code 0; the call itself returns, so the caller's next
// lines still run.
void SystemPlatform::end_application() { QCoreApplication::exit(0); }

} // namespace launcher
