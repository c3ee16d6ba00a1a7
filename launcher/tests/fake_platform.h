// fake_platform.h - a LauncherPlatform for tests: real files below a
// temporary working folder, everything else recorded or scripted.
//
// Relative paths (gfx.cfg) land in `working_folder` instead of the test's
// own current folder. Message boxes are recorded and answered from
// `answers` in order (No once the script is used up). Program starts, shell
// opens, settings and end requests are recorded, never carried out; a
// program start answers `start_succeeds`.
#pragma once

#include "launcher_platform.h"

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace launcher::testing {

class FakePlatform : public LauncherPlatform {
public:
    struct Message {
        std::string text;
        MessageButtons buttons;
    };
    struct Start {
        std::string file, parameters, directory;
    };

    // Script.
    std::string launcher_path_text;
    std::string command_line_text;
    std::filesystem::path working_folder;
    std::deque<MessageAnswer> answers;
    // "Section/Name" -> text: the settings store, read and written.
    std::map<std::string, std::string> settings;
    bool start_succeeds = true;

    // Record.
    std::vector<Message> messages;
    std::vector<Start> starts; // start_program
    std::vector<Start> opened; // shell_open
    std::vector<std::string> opened_keys;
    int end_requests = 0;
    OwnerHandle owner = nullptr;

    void set_owner(OwnerHandle window) override { owner = window; }
    std::string launcher_path() override { return launcher_path_text; }
    std::string command_line() override { return command_line_text; }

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
    void end_application() override { ++end_requests; }

    // The texts of all messages shown, in order.
    std::vector<std::string> message_texts() const;

private:
    std::string resolve(const std::string &path) const;
};

} // namespace launcher::testing
