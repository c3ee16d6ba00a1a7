// library_load_tests.cpp - corekit.dll under the Windows loader: process
// attach sets the service up, process detach tears it down, and a second
// load starts afresh.
//
// A copy of the DLL under another file name is a module of its own, so it
// can be loaded and unloaded while the test program keeps the original.
#include "corekit.h"
#include "os/attached_module.h"
#include "os/file_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string library_copy = NW_BINARY_DIR "/corekit/tests/corekit_load_copy.dll";

std::vector<std::uint32_t> failed_sizes;
void record_failure(std::uint32_t size) { failed_sizes.push_back(size); }

// The copy, loaded through the system loader (which runs its entry point).
class LoadedCopy : public os::AttachedModule {
public:
    LoadedCopy() : AttachedModule(library_copy.c_str()) {}
};

class CorekitLoad : public ::testing::Test {
protected:
    void SetUp() override {
        failed_sizes.clear();
        ASSERT_TRUE(os::copy_file(COREKIT_LIBRARY_FILE, library_copy));
    }
};

TEST_F(CorekitLoad, AttachGivesAWorkingServiceAndReloadForgetsTheCallback) {
    {
        LoadedCopy copy;
        ASSERT_TRUE(copy.ok()) << os::module_error();
        const auto alloc = copy.get<decltype(&Mem_Alloc)>("Mem_Alloc");
        const auto realloc_block = copy.get<decltype(&Mem_Realloc)>("Mem_Realloc");
        const auto free_block = copy.get<decltype(&Mem_Free)>("Mem_Free");
        const auto set_error_fn = copy.get<decltype(&Mem_SetAllocErrorFn)>("Mem_SetAllocErrorFn");
        ASSERT_TRUE(alloc && realloc_block && free_block && set_error_fn);

        void *block = alloc(64);
        ASSERT_NE(block, nullptr);
        free_block(block);
        // A resize to 0 releases the block and counts as a failure.
        set_error_fn(record_failure);
        EXPECT_EQ(realloc_block(alloc(8), 0), nullptr);
        EXPECT_EQ(failed_sizes, std::vector<std::uint32_t>{0});
    }
    // Detach ran with the unload; the next attach installs the do-nothing
    // callback again.
    LoadedCopy again;
    ASSERT_TRUE(again.ok()) << os::module_error();
    const auto alloc = again.get<decltype(&Mem_Alloc)>("Mem_Alloc");
    const auto realloc_block = again.get<decltype(&Mem_Realloc)>("Mem_Realloc");
    EXPECT_EQ(realloc_block(alloc(8), 0), nullptr);
    EXPECT_EQ(failed_sizes, std::vector<std::uint32_t>{0});
}

TEST_F(CorekitLoad, TheCopyKeepsItsOwnStateApartFromTheLinkedLibrary) {
    LoadedCopy copy;
    ASSERT_TRUE(copy.ok()) << os::module_error();
    Mem_SetAllocErrorFn(record_failure);
    const auto alloc = copy.get<decltype(&Mem_Alloc)>("Mem_Alloc");
    const auto realloc_block = copy.get<decltype(&Mem_Realloc)>("Mem_Realloc");
    EXPECT_EQ(realloc_block(alloc(8), 0), nullptr);
    EXPECT_TRUE(failed_sizes.empty());
    Mem_SetAllocErrorFn(nullptr);
}

} // namespace
