// shim_windows_fixture.h - nightdrv.dll under the Windows loader, against the
// recording system library placed in the system directory.
//
// The shim asks the system for its directory and loads opengl32.dll from
// there, so a test chooses the system library by copying one of the two
// recording variants to that place before it loads the shim. The recorder's
// control exports are reached through a second handle on the same module.
#pragma once

#include "fake_system/fake_gl_call.h"
#include "os/attached_module.h"
#include "os/module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

inline constexpr char shim_path[] = NW_PLUGIN_DIR "/nightdrv.dll";
inline constexpr char fake_full[] = NW_GL_FAKE_FULL;
inline constexpr char fake_missing[] = NW_GL_FAKE_MISSING;

// "<system directory>\opengl32.dll".
std::string system_library_path();

// Copies `variant` over the system library; false when that fails (for
// example because the old one is still loaded).
bool install_system_library(const char *variant);

// Deletes the system library; false when there was none to delete.
bool remove_system_library();

// True while the system directory's opengl32.dll is mapped in this process.
bool system_library_loaded();

// A handle on the system library and its control exports.
class Recorder {
public:
    Recorder();
    ~Recorder() { os::module_free(module_); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    bool ok() const { return module_ && last_call_ && reset_ && set_result_ && entry_name_; }
    const FakeGlCall &last() const { return *last_call_(); }
    std::uint64_t calls() const { return last().calls; }
    std::string last_entry() const;
    void reset() const { reset_(); }
    void set_result(std::uint64_t result) const { set_result_(result); }

private:
    os::Module *module_;
    FakeGlLastCall last_call_ = nullptr;
    FakeGlReset reset_ = nullptr;
    FakeGlSetResult set_result_ = nullptr;
    FakeGlEntryName entry_name_ = nullptr;
};

// The shim loaded through the system loader (its entry point runs there).
class LoadedShim : public os::AttachedModule {
public:
    LoadedShim() : AttachedModule(shim_path) {}
};

// The complete system library installed, the shim loaded, the recorder
// reset. The recorder's handle is taken after the shim's, so the shim's
// load is the one that maps the library.
class WindowsShimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<LoadedShim> shim_;
    std::unique_ptr<Recorder> recorder_;
};
