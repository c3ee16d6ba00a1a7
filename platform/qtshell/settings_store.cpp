// settings_store.cpp - QSettings behind the registry-style store.
#include "qtshell/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace qtshell {

namespace {
// The registry branch that the user's configuration folder already stands for.
constexpr std::string_view software_branch = "Software\\";
// Registry hive of the current user, as QSettings names it on Windows.
constexpr const char *current_user_hive = "HKEY_CURRENT_USER\\";
// Extension of the store's file.
constexpr const char *store_extension = ".ini";

// The size is passed along because a string_view need not end in a zero byte.
QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// QSettings takes the part before the slash as the group, so "Settings" and "Setting1" become
// Setting1 under [Settings].
QString value_path(std::string_view section, std::string_view name) {
    return to_qt(section) + QLatin1Char('/') + to_qt(name);
}

// "Software\\Maker\\Product" -> "Maker/Product".
QString relative_store_path(std::string_view key) {
    // The match is case-sensitive and covers the trailing backslash, so "SoftwareX\\Y" keeps its
    // first part. A key shorter than the branch is fine, since substr cuts the count to what is
    // there.
    if (key.substr(0, software_branch.size()) == software_branch)
        key.remove_prefix(software_branch.size());
    QString path = to_qt(key);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// Creating the file when missing is this store's "create the key".
void create_file(const QString &file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile touch(file);
    // Append creates a missing file but leaves the contents of an existing one alone, which
    // truncating would wipe at each opening.
    touch.open(QIODevice::Append);
}
} // namespace

std::string SettingsStore::file_for_key(std::string_view key) {
#ifdef _WIN32
    (void)key;
    return {};
#else
    // Looked up on each call, so a changed XDG_CONFIG_HOME takes effect for the next key.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + QLatin1Char('/') + relative_store_path(key) + QLatin1String(store_extension))
        .toStdString();
#endif
}

std::unique_ptr<SettingsStore> SettingsStore::open_key(std::string_view key) {
#ifdef _WIN32
    QString path = QLatin1String(current_user_hive) + to_qt(key);
    // The constructor taking a QSettings is private, out of reach of std::make_unique, hence the
    // plain new.
    return std::unique_ptr<SettingsStore>(
        new SettingsStore(std::make_unique<QSettings>(path, QSettings::NativeFormat)));
#else
    (void)current_user_hive;
    return std::make_unique<SettingsStore>(file_for_key(key));
#endif
}

SettingsStore::SettingsStore(const std::string &file) {
    QString path = QString::fromStdString(file);
    // Must come first: QSettings writes its file only once a value changes, so a store that is
    // merely opened would leave none.
    create_file(path);
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

// Defined here, where QSettings is a complete type, as the unique_ptr needs to delete it; the
// header only declares it.
SettingsStore::~SettingsStore() = default;

std::optional<std::string> SettingsStore::read(std::string_view section, std::string_view name) const {
    QVariant value = settings_->value(value_path(section, name));
    // An invalid QVariant means no such value. A value present but empty is valid and comes back
    // as "".
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

bool SettingsStore::write(std::string_view section, std::string_view name, std::string_view text) {
    settings_->setValue(value_path(section, name), to_qt(text));
    // setValue changes only memory; syncing now lets status() report whether this text reached the
    // store.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace qtshell
