// shim_fixture.h - loading the built shim against the recording system
// library, as the engine and the Windows loader would.
//
// Each test gets a freshly loaded shim (so its extension cache is empty) and
// a reset recorder. The shim is loaded with its entry point called; the
// recorder is reached through a second handle on the same library file.
#pragma once

#include "fake_system/fake_gl_call.h"
#include "os/module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

inline constexpr char shim_path[] = NW_PLUGIN_DIR "/opengl32.dll";
inline constexpr char system_dir_full[] = NW_GL_SYSTEM_DIR;
inline constexpr char system_dir_missing[] = NW_GL_SYSTEM_DIR_MISSING;
inline constexpr char fake_path_full[] = NW_GL_SYSTEM_DIR "/opengl32.dll";
inline constexpr char fake_path_missing[] = NW_GL_SYSTEM_DIR_MISSING "/opengl32.dll";

// True while the library at `path` is mapped in this process.
bool library_is_loaded(const char *path);

// Argument `index` of a recorded call whose arguments are all integers or
// pointers no wider than a word: the place the convention gives it. Only
// the argument's own width is defined; mask a narrower one.
inline std::uint64_t integer_argument(const FakeGlCall &call, std::size_t index) {
#if defined(__i386__)
    return call.stack_words[index];
#else
    // System V x86-64: the first six in registers, the rest on the stack.
    constexpr std::size_t register_count = 6;
    return index < register_count ? call.integer_registers[index] : call.stack_words[index - register_count];
#endif
}

// A handle on the recording system library and its control exports.
class FakeSystemLibrary {
public:
    explicit FakeSystemLibrary(const char *path = fake_path_full);
    ~FakeSystemLibrary();
    FakeSystemLibrary(const FakeSystemLibrary &) = delete;
    FakeSystemLibrary &operator=(const FakeSystemLibrary &) = delete;

    bool ok() const { return module_ != nullptr && lookups_ != nullptr; }
    const FakeGlCall &last() const { return *last_call_(); }
    std::uint64_t calls() const { return last().calls; }
    std::string last_entry() const;
    void reset() const { reset_(); }
    void set_result(std::uint64_t result) const { set_result_(result); }
    void set_hook(FakeGlHook hook) const { set_hook_(hook); }
    // The system library's own address for `name`. Counts as a lookup.
    void *entry(const char *name) const { return os::module_symbol(module_, name); }
    // The name of table slot `slot`; "" past the last slot.
    std::string entry_name(std::size_t slot) const;
    // How often the name of `slot` was looked up since the last reset.
    std::uint64_t lookups(std::size_t slot) const { return lookups_(slot); }

private:
    os::Module *module_;
    FakeGlLastCall last_call_ = nullptr;
    FakeGlReset reset_ = nullptr;
    FakeGlSetResult set_result_ = nullptr;
    FakeGlSetHook set_hook_ = nullptr;
    FakeGlEntryName entry_name_ = nullptr;
    FakeGlLookups lookups_ = nullptr;
};

// The shim loaded through the platform loader; null when the load was refused.
class LoadedShim {
public:
    LoadedShim() : module_(os::module_load_attached(shim_path)) {}
    ~LoadedShim() { os::module_free_attached(module_); }
    LoadedShim(const LoadedShim &) = delete;
    LoadedShim &operator=(const LoadedShim &) = delete;

    os::Module *module() const { return module_; }
    void *address(const char *name) const { return os::module_symbol(module_, name); }
    template <class Function>
    Function get(const char *name) const {
        return reinterpret_cast<Function>(address(name));
    }

private:
    os::Module *module_;
};

// The usual setting: the complete system library in the system directory,
// the recorder reset, the shim loaded.
class ShimTest : public ::testing::Test {
protected:
    void SetUp() override;

    FakeSystemLibrary fake_;
    std::unique_ptr<LoadedShim> shim_;
};
