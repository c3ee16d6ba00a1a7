// raw_client_test.cpp - the UI plug-in's handshake as a client of another
// make performs it: the two tables and the screen record are plain 32-bit
// words at the published byte sizes (host table 368, operations 40, screen
// record 532), filled without the library's header. Loads plugins/hudkit.so
// by path as the client does.
//
// Built and run in 32-bit builds only.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <string>

static_assert(sizeof(void *) == 4, "the published layout is the 32-bit one");

namespace {

constexpr std::uint32_t host_bytes = 368, ops_bytes = 40, screen_bytes = 532;
constexpr int host_words = 92, ops_words = 10;
constexpr int slot_con_print = 1, slot_get_screen_info = 85;
constexpr int op_init = 2;
// Screen record: size word, width, height, then 256 16-bit character widths at 20.
constexpr std::size_t s_width = 4, s_height = 8, s_char_widths = 20;

std::string console;
std::int32_t screen_size_seen = -1;

extern "C" void raw_con_print(const char *text) { console += text; }

extern "C" void raw_get_screen_info(unsigned char *record) {
    std::memcpy(&screen_size_seen, record, 4);
    const std::int32_t width = 640, height = 480;
    std::memcpy(record + s_width, &width, 4);
    std::memcpy(record + s_height, &height, 4);
    // The record's last bytes: the width of character 255.
    const std::int16_t last = 9;
    std::memcpy(record + s_char_widths + 255 * 2, &last, 2);
}

std::uint32_t word_of(void (*function)()) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(function)); }

using CreateInterfaceFn = std::int32_t (*)(std::int32_t, std::uint32_t *, const std::uint32_t *);

class RawClient : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(NW_PLUGIN_DIR "/hudkit.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        create_ = reinterpret_cast<CreateInterfaceFn>(dlsym(library_, "CreateInterface"));
        ASSERT_NE(create_, nullptr);
        host_[0] = host_bytes;
        host_[slot_con_print] = word_of(reinterpret_cast<void (*)()>(&raw_con_print));
        host_[slot_get_screen_info] = word_of(reinterpret_cast<void (*)()>(&raw_get_screen_info));
        std::memset(ops_, 0xAB, sizeof ops_);
        ops_[0] = ops_bytes;
    }
    // Not unloaded: the engine never unloads its client library either.

    void *library_ = nullptr;
    CreateInterfaceFn create_ = nullptr;
    std::uint32_t host_[host_words] = {};
    std::uint32_t ops_[ops_words + 1];
};

TEST_F(RawClient, TablesOfThePublishedSizesAreAcceptedAndTheScreenRecordIs532Bytes) {
    ops_[ops_words] = 0xCDCDCDCD; // the word after the table
    ASSERT_EQ(create_(1, ops_, host_), 1);
    EXPECT_EQ(ops_[0], ops_bytes);
    for (int i = 1; i < ops_words; ++i)
        EXPECT_NE(ops_[i], 0xABABABABu) << "operation " << i;
    EXPECT_EQ(ops_[ops_words], 0xCDCDCDCDu);

    // init reads the screen through slot 85 with the record's size preset.
    reinterpret_cast<void (*)()>(static_cast<std::uintptr_t>(ops_[op_init]))();
    EXPECT_EQ(screen_size_seen, static_cast<std::int32_t>(screen_bytes));
    EXPECT_NE(console.find("*** Initializing HUDKIT..."), std::string::npos) << console;
}

TEST_F(RawClient, OtherSizesAreRefused) {
    // A host table one word short or one byte long: accepted call, size word 0.
    for (std::uint32_t size : {364u, 369u}) {
        host_[0] = size;
        ops_[0] = ops_bytes;
        EXPECT_EQ(create_(1, ops_, host_), 1);
        EXPECT_EQ(ops_[0], 0u) << size;
    }
    // An operations table one word short: refused, all zero.
    host_[0] = host_bytes;
    ops_[0] = ops_bytes - 4;
    EXPECT_EQ(create_(1, ops_, host_), 0);
    for (int i = 0; i < ops_words; ++i)
        EXPECT_EQ(ops_[i], 0u) << i;
}

} // namespace
