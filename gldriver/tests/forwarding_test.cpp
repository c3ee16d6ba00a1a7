// forwarding_test.cpp - every forwarded export reaches the system entry of
// the same name, its result comes back unchanged, and the entries the shim
// answers itself call nothing. (How the arguments travel is the concern of
// the tests per convention: forwarding_x86_64_test.cpp and
// forwarding_i386_test.cpp.)
#include "export_list.h"
#include "shim_fixture.h"

#include "gl/gl_types.h"

namespace {

class Forwarding : public ShimTest {};

TEST_F(Forwarding, ResultsComeBackUnchanged) {
    using GetError = GLenum (*)();
    using IsEnabled = GLboolean (*)(GLenum);
    using GetProcAddress = void *(*)(const char *);
    fake_.set_result(0x0505);
    EXPECT_EQ(shim_->get<GetError>("glGetError")(), 0x0505u);
    fake_.set_result(0xA5);
    EXPECT_EQ(shim_->get<IsEnabled>("glIsEnabled")(0x0B71), 0xA5);
    // Extension entry points the engine asks for point straight at the
    // system's own code.
    int extension_entry = 0;
    fake_.set_result(reinterpret_cast<std::uintptr_t>(&extension_entry));
    EXPECT_EQ(shim_->get<GetProcAddress>("wglGetProcAddress")("glActiveTextureARB"), &extension_entry);
    fake_.set_result(0);
    EXPECT_EQ(shim_->get<GetProcAddress>("wglGetProcAddress")("glNoSuchEntry"), nullptr);
}

// A table fault (a name looked up into the wrong slot, a stub reading a
// neighbour's slot) sends a call to the wrong system entry; call them all.
TEST_F(Forwarding, EveryForwardedExportReachesTheSystemEntryOfItsName) {
    using AnyEntry = void (*)();
    for (const std::string &name : export_names({"forward"})) {
        const auto entry = shim_->get<AnyEntry>(name.c_str());
        ASSERT_NE(entry, nullptr) << name;
        const std::uint64_t calls_before = fake_.calls();
        entry();
        EXPECT_EQ(fake_.calls(), calls_before + 1) << name;
        EXPECT_EQ(fake_.last_entry(), name);
    }
}

TEST_F(Forwarding, MetafileEntriesShareOneBodyAndCallNothing) {
    using AnyEntry = void (*)();
    const std::vector<std::string> names = export_names({"nothing"});
    ASSERT_EQ(names.size(), 6u);
    const std::uint64_t calls_before = fake_.calls();
    for (const std::string &name : names) {
        const auto entry = shim_->get<AnyEntry>(name.c_str());
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(reinterpret_cast<void *>(entry), shim_->address(names.front().c_str())) << name;
        entry();
    }
    EXPECT_EQ(fake_.calls(), calls_before);
}

} // namespace
