// fake_platform.cpp - the recording platform of the launcher tests.
#include "fake_platform.h"

#include "os/file_ops.h"

namespace launcher::testing {

namespace {
// The store as a map; the key path is recorded by the platform.
class MapSettingsKey final : public SettingsKey {
public:
    // Backs the launcher tests with real files and recorded calls. File operations go through
    // resolve to the os functions, while messages, program starts, shell opens and settings land
    // in members that the test fills or inspects. Each MapSettingsKey refers to the platform's own
    // settings map, so a write through one key is seen by the next key and by the test, and no key
    // may outlive its platform.
    explicit MapSettingsKey(std::map<std::string, std::string> &values) : values_(values) {}

    std::optional<std::string> read(std::string_view section, std::string_view name) override {
        auto found = values_.find(path(section, name));
        // A missing entry gives nullopt, while a stored empty text comes back as an empty string,
        // so callers can tell them apart.
        if (found == values_.end())
            return std::nullopt;
        return found->second;
    }

    void write(std::string_view section, std::string_view name, std::string_view text) override {
        values_[path(section, name)] = std::string(text);
    }

private:
    static std::string path(std::string_view section, std::string_view name) {
        return std::string(section) + "/" + std::string(name);
    }

    std::map<std::string, std::string> &values_;
};
} // namespace

std::string FakePlatform::resolve(const std::string &path) const {
    // An empty path stays empty instead of turning into the working folder itself. With "/tmp/w"
    // as the folder, "gfx.cfg" becomes "/tmp/w/gfx.cfg".
    if (path.empty() || path.front() == '/' || working_folder.empty())
        return path;
    return (working_folder / path).string();
}

bool FakePlatform::file_exists(const std::string &path) { return os::file_exists(resolve(path)); }

bool FakePlatform::copy_file(const std::string &from, const std::string &to) {
    return os::copy_file(resolve(from), resolve(to));
}

bool FakePlatform::rename_file(const std::string &from, const std::string &to) {
    return os::rename_file(resolve(from), resolve(to));
}

bool FakePlatform::create_empty_file(const std::string &path) { return os::create_empty_file(resolve(path)); }

bool FakePlatform::write_whole_file(const std::string &path, std::string_view bytes) {
    return os::write_whole_file(resolve(path), bytes);
}

MessageAnswer FakePlatform::show_warning(std::string_view text, MessageButtons buttons) {
    messages.push_back({std::string(text), buttons});
    // Ok boxes use up no scripted answer, so a script lists only the replies to YesNo questions.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (answers.empty())
        return MessageAnswer::No;
    MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

bool FakePlatform::start_program(const std::string &file, const std::string &parameters,
                                 const std::string &directory) {
    // Recorded before the result is given, so a start that is set to fail still counts as an
    // attempt.
    starts.push_back({file, parameters, directory});
    return start_succeeds;
}

void FakePlatform::shell_open(const std::string &file, const std::string &parameters,
                              const std::string &directory) {
    opened.push_back({file, parameters, directory});
}

std::unique_ptr<SettingsKey> FakePlatform::open_settings_key(std::string_view key) {
    // Every opening is noted, repeated ones too, so tests can count them.
    opened_keys.emplace_back(key);
    return std::make_unique<MapSettingsKey>(settings);
}

std::vector<std::string> FakePlatform::message_texts() const {
    std::vector<std::string> texts;
    for (const Message &message : messages)
        texts.push_back(message.text);
    return texts;
}

} // namespace launcher::testing
