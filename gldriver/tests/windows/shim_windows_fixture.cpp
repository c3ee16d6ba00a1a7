// shim_windows_fixture.cpp - placing the system library, loading the shim.
#include "shim_windows_fixture.h"

#include "os/file_ops.h"
#include "os/system_dir.h"

#include <windows.h>

// Puts a chosen recording library where the shim looks for opengl32.dll, then loads the shim and a
// recorder on that same library. All steps share this one path, which is "" when the system
// directory cannot be read. SetUp() depends on its order: the file can be replaced only while it
// is not loaded, and the shim must load before the recorder takes its handle.
std::string system_library_path() {
    char dir[MAX_PATH];
    const std::size_t length = os::system_directory(dir, sizeof dir);
    if (length == 0 || length >= sizeof dir)
        return "";
    return std::string(dir, length) + "\\opengl32.dll";
}

bool install_system_library(const char *variant) {
    return os::copy_file(variant, system_library_path());
}

bool remove_system_library() { return DeleteFileA(system_library_path().c_str()) != 0; }

// Asks by full path and takes no reference, so the check neither loads the library nor keeps it
// loaded.
bool system_library_loaded() { return GetModuleHandleA(system_library_path().c_str()) != nullptr; }

// If the load fails, the entry pointers stay null and ok() is false; the other methods may be
// called only once ok() is true.
Recorder::Recorder() : module_(os::module_load(system_library_path().c_str())) {
    if (!module_)
        return;
    const auto entry = [this](const char *name) { return os::module_symbol(module_, name); };
    last_call_ = reinterpret_cast<FakeGlLastCall>(entry(fake_gl_last_call_name));
    reset_ = reinterpret_cast<FakeGlReset>(entry(fake_gl_reset_name));
    set_result_ = reinterpret_cast<FakeGlSetResult>(entry(fake_gl_set_result_name));
    entry_name_ = reinterpret_cast<FakeGlEntryName>(entry(fake_gl_entry_name_name));
}

std::string Recorder::last_entry() const {
    const char *name = entry_name_(last().slot);
    return name ? name : "";
}

void WindowsShimTest::SetUp() {
    ASSERT_FALSE(system_library_loaded()) << "a previous test left the system library loaded";
    ASSERT_TRUE(install_system_library(fake_full)) << system_library_path();
    shim_ = std::make_unique<LoadedShim>();
    ASSERT_NE(shim_->module(), nullptr) << os::module_error();
    recorder_ = std::make_unique<Recorder>();
    ASSERT_TRUE(recorder_->ok()) << os::module_error();
    recorder_->reset();
}

void WindowsShimTest::TearDown() {
    // The recorder lets go first, so the shim's detach is what gives up the library last. Both
    // resets accept null, which matters when SetUp() stopped early.
    recorder_.reset();
    shim_.reset();
}
