// fake_host.cpp - the recording host of the VM's tests.
#include "fake_host.h"

#include "vm/vm_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

fake_host *fake_host::current = nullptr;

namespace {

void host_con_printf(const char *fmt, ...) {
    char text[16384];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    fake_host::current->console += text;
}

void host_server_command(const char *line) { fake_host::current->commands.emplace_back(line); }

void *host_load_file(const char *path, int32_t *length) {
    fake_host::current->requested.emplace_back(path);
    auto &files = fake_host::current->files;
    auto found = files.find(path);
    if (found == files.end())
        return nullptr;
    const std::string &text = found->second;
    auto *buffer = static_cast<char *>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    if (length)
        *length = static_cast<int32_t>(text.size());
    ++fake_host::current->open_buffers;
    return buffer;
}

void host_free_file(void *buffer) {
    --fake_host::current->open_buffers;
    std::free(buffer);
}

} // namespace

fake_host::fake_host() {
    current = this;
    table.table_size = sizeof(ms_host_table);
    table.con_printf = host_con_printf;
    table.server_command = host_server_command;
    table.load_file = host_load_file;
    table.free_file = host_free_file;
}

fake_host::~fake_host() {
    if (current == this)
        current = nullptr;
}

void VmTest::SetUp() {
    vm_process_attach();
    ASSERT_TRUE(vm.created);
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
}

void VmTest::TearDown() {
    vm_process_detach();
    vm = vm_state{};
    EXPECT_EQ(host.open_buffers, 0) << "a load_file buffer was not given back";
}

int VmTest::load(const std::string &source, const std::string &name) {
    host.files["scripts/" + name + ".lua"] = source;
    return VM_LoadScript(name.c_str());
}
