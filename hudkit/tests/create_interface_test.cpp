// CreateInterface through the built plug-in, loaded by path as the host
// loads it: the version and size rules and the filled operations.
#include "hudkit.h"
#include "os/module.h"
#include "os/module_path.h"

#include "fake_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using CreateInterfaceFn = int32_t (*)(int32_t, hudkit_ops *, const hudkit_host_table *);

class CreateInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = os::module_load((std::string(NW_PLUGIN_DIR "/hudkit") + os::module_suffix).c_str());
        ASSERT_NE(module, nullptr) << os::module_error();
        create = reinterpret_cast<CreateInterfaceFn>(os::module_symbol(module, "CreateInterface"));
        ASSERT_NE(create, nullptr);
        host = fake.make_table();
        // Recognisable garbage, to see which words are written.
        std::memset(&ops, 0xAB, sizeof ops);
        ops.size = sizeof(hudkit_ops);
    }
    // The library is not unloaded, as the engine never unloads its client
    // DLL: fonts and bitmaps it made live as long as it is loaded, and an
    // unload would leave them unreachable.

    bool all_zero() const {
        const auto *bytes = reinterpret_cast<const unsigned char *>(&ops);
        for (size_t i = 0; i < sizeof ops; ++i)
            if (bytes[i])
                return false;
        return true;
    }

    os::Module *module = nullptr;
    CreateInterfaceFn create = nullptr;
    FakeHost fake;
    hudkit_host_table host{};
    hudkit_ops ops{};
};

TEST_F(CreateInterfaceTest, WrongVersionZeroesTheOperations) {
    EXPECT_EQ(create(2, &ops, &host), 0);
    EXPECT_TRUE(all_zero());
}

TEST_F(CreateInterfaceTest, OperationTableOneWordShortIsZeroed) {
    ops.size = sizeof(hudkit_ops) - 4; // 36 on 32 bits
    EXPECT_EQ(create(1, &ops, &host), 0);
    EXPECT_TRUE(all_zero());
}

TEST_F(CreateInterfaceTest, HostTableOneWordShortClearsOnlyTheSizeWord) {
    host.size = sizeof(hudkit_host_table) - 4; // 364 on 32 bits
    hudkit_ops before = ops;
    EXPECT_EQ(create(1, &ops, &host), 1);
    EXPECT_EQ(ops.size, 0);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char *>(&ops) + sizeof(intptr_t),
                          reinterpret_cast<const char *>(&before) + sizeof(intptr_t), sizeof ops - sizeof(intptr_t)),
              0);
    ops.size = sizeof(hudkit_ops);
    EXPECT_EQ(create(1, &ops, nullptr), 1); // no table at all: the same failure
    EXPECT_EQ(ops.size, 0);
}

TEST_F(CreateInterfaceTest, SuccessFillsTheNineOperationsAndKeepsTheSize) {
    EXPECT_EQ(create(1, &ops, &host), 1);
    EXPECT_EQ(ops.size, static_cast<intptr_t>(sizeof(hudkit_ops)));
    void *const slots[] = {reinterpret_cast<void *>(ops.install_key_hook), reinterpret_cast<void *>(ops.init),
                           reinterpret_cast<void *>(ops.remove_key_hook),  reinterpret_cast<void *>(ops.set_cursor_mode),
                           reinterpret_cast<void *>(ops.get_cursor_mode),  reinterpret_cast<void *>(ops.frame),
                           reinterpret_cast<void *>(ops.set_state),        reinterpret_cast<void *>(ops.key_event),
                           reinterpret_cast<void *>(ops.is_save_notice_active)};
    for (void *slot : slots) {
        EXPECT_NE(slot, nullptr);
        EXPECT_NE(reinterpret_cast<uintptr_t>(slot), 0xABABABABABABABABu);
    }
    // The operations call the host through the library's own copy.
    ops.init();
    EXPECT_NE(fake.console.find("*** Initializing HUDKIT..."), std::string::npos);
    EXPECT_FALSE(ops.get_cursor_mode()); // no viewport yet
    EXPECT_FALSE(ops.is_save_notice_active());
    EXPECT_EQ(create(1, nullptr, &host), 0); // nothing to fill
}

} // namespace
