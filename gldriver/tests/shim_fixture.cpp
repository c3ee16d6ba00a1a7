// shim_fixture.cpp - loading the shim and reaching the recorder.
#include "shim_fixture.h"

#include "os/system_dir.h"

#include <dlfcn.h>

bool library_is_loaded(const char *path) {
    // RTLD_NOLOAD only answers; a found library gains a reference to drop.
    void *handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// When loading fails, the function pointers stay null and ok() reports false; callers check it
// before using the recorder.
FakeSystemLibrary::FakeSystemLibrary(const char *path) : module_(os::module_load(path)) {
    if (!module_)
        return;
    last_call_ = reinterpret_cast<FakeGlLastCall>(entry(fake_gl_last_call_name));
    reset_ = reinterpret_cast<FakeGlReset>(entry(fake_gl_reset_name));
    set_result_ = reinterpret_cast<FakeGlSetResult>(entry(fake_gl_set_result_name));
    set_hook_ = reinterpret_cast<FakeGlSetHook>(entry(fake_gl_set_hook_name));
    entry_name_ = reinterpret_cast<FakeGlEntryName>(entry(fake_gl_entry_name_name));
    lookups_ = reinterpret_cast<FakeGlLookups>(entry(fake_gl_lookups_name));
}

FakeSystemLibrary::~FakeSystemLibrary() { os::module_free(module_); }

std::string FakeSystemLibrary::entry_name(std::size_t slot) const {
    const char *name = entry_name_(slot);
    // Turns the null for a slot without a name into an empty string, which ends loops that walk
    // the table.
    return name ? name : "";
}

std::string FakeSystemLibrary::last_entry() const { return entry_name(last().slot); }

// The order matters: loading the shim runs its entry point, which needs the system directory
// already set. The reset comes before the load so that the lookups made during it are counted from
// zero, one per slot. A failed assertion here keeps the test body from running.
void ShimTest::SetUp() {
    ASSERT_TRUE(fake_.ok()) << os::module_error();
    ASSERT_TRUE(os::set_system_directory(system_dir_full));
    fake_.reset();
    shim_ = std::make_unique<LoadedShim>();
    ASSERT_NE(shim_->module(), nullptr) << os::module_error();
}
