// loading_test.cpp - the shim's entry point and the loading of the system
// library: refused loads, repeated attach, detach in every state, and the
// length limit of the system library's full path.
#include "shim_fixture.h"

#include "gl/wgl_types.h"
#include "os/module_entry.h"
#include "os/system_dir.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using EntryPoint = BOOL (*)(void *, DWORD, void *);
using Finish = void (*)();

constexpr DWORD process_detach = 0;
constexpr DWORD process_attach = 1;

// A fresh directory under the temporary folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "nightdrv_test_XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

struct RefusedCase {
    const char *what;
    const char *system_dir; // null: no system directory set
};

void PrintTo(const RefusedCase &c, std::ostream *out) { *out << c.what; }

class RefusedLoad : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLoad, LeavesNeitherTheShimNorTheSystemLibraryLoaded) {
    const RefusedCase &c = GetParam();
    if (c.system_dir)
        ASSERT_TRUE(os::set_system_directory(c.system_dir));
    else
        os::clear_system_directory();
    {
        LoadedShim shim;
        EXPECT_EQ(shim.module(), nullptr);
        EXPECT_NE(std::string(os::module_error()).find("refused"), std::string::npos) << os::module_error();
    }
    EXPECT_FALSE(library_is_loaded(shim_path));
    EXPECT_FALSE(library_is_loaded(fake_path_missing));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLoad,
    ::testing::Values(RefusedCase{"system library lacks glDebugEntry", system_dir_missing},
                      RefusedCase{"no opengl32.dll in the system directory", NW_GL_SYSTEM_DIR "/no-such-dir"},
                      RefusedCase{"no system directory", nullptr}),
    [](const auto &test) { return std::to_string(test.index); });

// The lookups run in table order and end at the first name the library
// lacks: every name before it was looked up once, none after it was, so
// their entries are still empty.
TEST(SystemEntryLookups, StopAtTheFirstMissingName) {
    FakeSystemLibrary fake(fake_path_missing);
    ASSERT_TRUE(fake.ok()) << os::module_error();
    fake.reset();
    ASSERT_TRUE(os::set_system_directory(system_dir_missing));
    LoadedShim shim;
    ASSERT_EQ(shim.module(), nullptr);
    bool missing_seen = false;
    std::size_t slot = 0;
    for (std::string name = fake.entry_name(slot); !name.empty(); name = fake.entry_name(++slot)) {
        if (name == "glDebugEntry") {
            missing_seen = true;
            continue;
        }
        EXPECT_EQ(fake.lookups(slot), missing_seen ? 0u : 1u) << name;
    }
    EXPECT_TRUE(missing_seen);
    EXPECT_EQ(slot, 361u);
}

TEST(SystemDirectoryEnvironment, RelativeDirectoryIsNeverUsed) {
    // Set behind the platform layer's back, as another program might.
    setenv(os::system_directory_variable, "relative/dir", 1);
    LoadedShim shim;
    EXPECT_EQ(shim.module(), nullptr);
}

// The full path "<dir>/opengl32.dll" must fit the 260-character path buffer,
// terminator included: 259 characters load, 260 are refused.
TEST(SystemLibraryPath, LongestPathThatFitsLoadsAndOneMoreIsRefused) {
    constexpr std::size_t path_buffer = 260;
    constexpr std::size_t file_part = sizeof "/opengl32.dll" - 1;
    TempDir temp;
    ASSERT_FALSE(temp.path().empty());
    for (const std::size_t path_length : {path_buffer - 1, path_buffer}) {
        SCOPED_TRACE(path_length);
        const std::size_t dir_length = path_length - file_part;
        std::string dir = (temp.path() / std::to_string(path_length)).string();
        ASSERT_LT(dir.size() + 2, dir_length);
        dir += '/';
        dir += std::string(dir_length - dir.size(), 'd');
        ASSERT_EQ(dir.size(), dir_length);
        fs::create_directories(dir);
        fs::create_symlink(fake_path_full, fs::path(dir) / "opengl32.dll");
        ASSERT_TRUE(os::set_system_directory(dir.c_str()));
        LoadedShim shim;
        EXPECT_EQ(shim.module() != nullptr, path_length < path_buffer);
    }
}

class EntryPointTest : public ShimTest {
protected:
    EntryPoint entry() const { return shim_->get<EntryPoint>("DllInitialize"); }
};

TEST_F(EntryPointTest, SecondAttachLoadsNothingAgainAndKeepsForwarding) {
    // Were the library loaded again, this directory would make it fail.
    ASSERT_TRUE(os::set_system_directory(NW_GL_SYSTEM_DIR "/no-such-dir"));
    EXPECT_EQ(entry()(shim_->module(), process_attach, nullptr), TRUE);
    const std::uint64_t calls_before = fake_.calls();
    shim_->get<Finish>("glFinish")();
    EXPECT_EQ(fake_.calls(), calls_before + 1);
    EXPECT_EQ(fake_.last_entry(), "glFinish");
}

TEST_F(EntryPointTest, SecondAttachRepeatsEveryLookup) {
    constexpr std::size_t table_size = 361;
    for (std::size_t slot = 0; slot < table_size; ++slot)
        ASSERT_EQ(fake_.lookups(slot), 1u) << fake_.entry_name(slot);
    EXPECT_EQ(entry()(shim_->module(), process_attach, nullptr), TRUE);
    for (std::size_t slot = 0; slot < table_size; ++slot)
        EXPECT_EQ(fake_.lookups(slot), 2u) << fake_.entry_name(slot);
}

TEST(EntryPoint, SecondAttachTakesNoSecondReferenceOnTheSystemLibrary) {
    ASSERT_TRUE(os::set_system_directory(system_dir_full));
    {
        LoadedShim shim;
        ASSERT_NE(shim.module(), nullptr) << os::module_error();
        EXPECT_EQ(shim.get<EntryPoint>("DllInitialize")(shim.module(), process_attach, nullptr), TRUE);
    }
    // One detach freed the one reference: nothing keeps the library mapped.
    EXPECT_FALSE(library_is_loaded(fake_path_full));
}

TEST_F(EntryPointTest, DetachFreesTheSystemLibraryOnceAndThenDoesNothing) {
    // fake_ holds its own reference, so a second free of the shim's
    // reference would unload the library under it.
    EXPECT_EQ(entry()(shim_->module(), process_detach, nullptr), TRUE);
    EXPECT_EQ(entry()(shim_->module(), process_detach, nullptr), TRUE);
    EXPECT_TRUE(library_is_loaded(fake_path_full));
    EXPECT_NE(fake_.entry("glFinish"), nullptr);
}

// Loaded without its entry point run: nothing is loaded yet.
class UnattachedShim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(os::set_system_directory(system_dir_full));
        ASSERT_NE(module_, nullptr) << os::module_error();
    }
    void TearDown() override { os::module_free(module_); }
    EntryPoint entry() const { return reinterpret_cast<EntryPoint>(os::module_symbol(module_, "DllInitialize")); }

    os::Module *module_ = os::module_load(shim_path);
};

TEST_F(UnattachedShim, DetachWithoutSystemLibraryDoesNothing) {
    EXPECT_EQ(entry()(module_, process_detach, nullptr), TRUE);
    EXPECT_FALSE(library_is_loaded(fake_path_full));
}

TEST_F(UnattachedShim, ThreadNotificationsAndUnknownReasonsSucceedWithoutEffect) {
    for (const DWORD reason : {DWORD{2}, DWORD{3}, DWORD{4}, DWORD{0xFFFFFFFF}}) {
        EXPECT_EQ(entry()(module_, reason, nullptr), TRUE) << reason;
        EXPECT_FALSE(library_is_loaded(fake_path_full)) << reason;
    }
}

TEST(ModuleLoadAttached, LibraryWithoutEntryPointLoadsPlainly) {
    os::Module *fake = os::module_load_attached(fake_path_full);
    ASSERT_NE(fake, nullptr) << os::module_error();
    EXPECT_NE(os::module_symbol(fake, "glFinish"), nullptr);
    os::module_free_attached(fake);
    EXPECT_FALSE(library_is_loaded(fake_path_full));
}

TEST(ModuleLoadAttached, FreeRunsDetachBeforeUnloading) {
    ASSERT_TRUE(os::set_system_directory(system_dir_full));
    os::Module *shim = os::module_load_attached(shim_path);
    ASSERT_NE(shim, nullptr) << os::module_error();
    EXPECT_TRUE(library_is_loaded(fake_path_full));
    os::module_free_attached(shim);
    EXPECT_FALSE(library_is_loaded(fake_path_full));
    EXPECT_FALSE(library_is_loaded(shim_path));
}

} // namespace
