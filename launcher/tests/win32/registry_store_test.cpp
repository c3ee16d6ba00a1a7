// registry_store_test.cpp - the stored choices in the real registry of the
// test's private Wine prefix: the key made when missing, values written as
// REG_SZ decimal text and read back, defaults for what is missing or not a
// decimal string.
#include "auto_start.h"
#include "registry_settings_key.h"
#include "stored_choices.h"
#include "win32_platform.h"

#include "os/registry_key.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

namespace launcher {
namespace {

const wchar_t *const key_path = L"Software\\Brassmoor\\Nightwell";
const wchar_t *const section_path = L"Software\\Brassmoor\\Nightwell\\Settings";

bool key_exists(const wchar_t *path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The raw value as the registry holds it: type and UTF-16 text.
struct RawValue {
    DWORD type = REG_NONE;
    std::wstring text;
};

std::optional<RawValue> raw_value(const wchar_t *name) {
    wchar_t data[256] = {};
    DWORD bytes = sizeof data - sizeof(wchar_t);
    RawValue value;
    if (RegGetValueW(HKEY_CURRENT_USER, section_path, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, data, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    value.text = data;
    return value;
}

void put_raw(const wchar_t *name, DWORD type, const void *data, DWORD bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, section_path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE *>(data), bytes), ERROR_SUCCESS);
    RegCloseKey(key);
}

void put_text(const wchar_t *name, const std::wstring &text) {
    put_raw(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Every case starts without the launcher's key.
class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Brassmoor");
        ASSERT_FALSE(key_exists(key_path));
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Brassmoor"); }

    Win32Platform platform;
};

TEST_F(RegistryStore, FirstReadCreatesTheKeyAndGivesDefaults) {
    EXPECT_FALSE(ReadNotFirstRun(platform));
    EXPECT_TRUE(key_exists(key_path));
    EXPECT_EQ(DecideAutoStart(platform), StartMode::Window);
    Choices choices;
    choices.box(4) = 1;
    LoadChoices(platform, choices);
    EXPECT_EQ(choices, [] {
        Choices expected;
        expected.box(4) = 1;
        return expected;
    }()) << "missing values leave every box alone";
    // Reading made no section and no values.
    EXPECT_FALSE(key_exists(section_path));
}

TEST_F(RegistryStore, StoredChoicesAreDecimalStringsReadBackAsStored) {
    Choices stored;
    for (int number = 1; number <= box_count; ++number)
        stored.box(number) = number % 4;
    stored.box(7) = 12; // stored as it stands, whatever the box holds
    StoreChoices(platform, stored, StoreScope::AllChoices);

    std::optional<RawValue> flag = raw_value(L"NotFirstRun");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(flag->text, L"1");
    for (int number = 1; number <= box_count; ++number) {
        const std::wstring name = L"Setting" + std::to_wstring(number);
        std::optional<RawValue> value = raw_value(name.c_str());
        ASSERT_TRUE(value) << number;
        EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ)) << number;
        EXPECT_EQ(value->text, std::to_wstring(stored.box(number))) << number;
    }

    Choices loaded;
    for (int &index : loaded.index)
        index = no_selection;
    LoadChoices(platform, loaded);
    EXPECT_EQ(loaded, stored);
    EXPECT_TRUE(ReadNotFirstRun(platform));
    EXPECT_EQ(DecideAutoStart(platform), StartMode::Automatic);
}

TEST_F(RegistryStore, RunFlagOnlyLeavesTheChoicesUnwritten) {
    put_text(L"Setting3", L"1");
    Choices choices;
    choices.box(3) = 0;
    StoreChoices(platform, choices, StoreScope::RunFlagOnly);
    EXPECT_EQ(raw_value(L"NotFirstRun")->text, L"1");
    EXPECT_EQ(raw_value(L"Setting3")->text, L"1");
    EXPECT_FALSE(raw_value(L"Setting1"));
}

// Values that are no decimal string read as the default: the box is left
// alone and the flag is false.
TEST_F(RegistryStore, BadValuesReadAsTheirDefaults) {
    const DWORD number = 1;
    put_raw(L"NotFirstRun", REG_DWORD, &number, sizeof number);
    put_text(L"Setting1", L"abc");
    put_text(L"Setting2", L"");
    put_text(L"Setting3", L" 1");
    put_text(L"Setting4", L"99999999999");
    put_text(L"Setting5", L"-3");
    put_raw(L"Setting6", REG_BINARY, "2", 1);
    // A string without its terminator, and one of an odd byte count.
    put_raw(L"Setting7", REG_SZ, L"3", sizeof(wchar_t));
    put_raw(L"Setting8", REG_SZ, L"1\0", 3);
    put_text(L"Setting9", std::wstring(os::RegistryKey::longest_text + 1, L'1'));
    put_text(L"Setting10", L"\x0661"); // a digit, but not a decimal ASCII one

    EXPECT_FALSE(ReadNotFirstRun(platform));
    Choices choices;
    for (int &index : choices.index)
        index = 0;
    LoadChoices(platform, choices);
    Choices expected;
    for (int &index : expected.index)
        index = 0;
    expected.box(7) = 3;
    expected.box(8) = 1;
    EXPECT_EQ(choices, expected);
}

TEST_F(RegistryStore, TextsRoundTripThroughUtf16) {
    os::RegistryKey key("Software\\Brassmoor\\Nightwell");
    ASSERT_TRUE(key.valid());
    const std::string caption = "Качество графики";
    EXPECT_TRUE(key.write_text("Settings", "Caption", caption));
    EXPECT_EQ(key.read_text("Settings", "Caption"), caption);
    EXPECT_EQ(raw_value(L"Caption")->text, L"\x041a\x0430\x0447\x0435\x0441\x0442\x0432\x043e "
                                           L"\x0433\x0440\x0430\x0444\x0438\x043a\x0438");
    EXPECT_FALSE(key.read_text("Settings", "Missing"));
    EXPECT_FALSE(key.read_text("Other", "Caption"));
}

} // namespace
} // namespace launcher
