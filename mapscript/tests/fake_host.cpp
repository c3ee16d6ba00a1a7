// fake_host.cpp - the recording host of the VM's tests.
#include "fake_host.h"

#include "gameflags/flag_store.h"
#include "vm/vm_state.h"
#include "vm/vm_timers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Plain C functions play the engine's side of the host table and record what the VM asks for in
// one host object. The object's constructor publishes itself through the static pointer and fills
// the table; the fixture then attaches the VM before handing over table and globals, and empties
// the pending work before detaching. The functions follow the pointer without a null test, so a
// host object must be alive whenever the VM can call them.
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
    // The path is noted before the lookup, so failed requests are recorded too.
    fake_host::current->requested.emplace_back(path);
    auto &files = fake_host::current->files;
    auto found = files.find(path);
    if (found == files.end())
        return nullptr;
    const std::string &text = found->second;
    // The copy carries a terminating zero that the reported length leaves out: "x = 0\n" gives
    // length 6 in a 7-byte buffer.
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

int32_t host_entity_index(ms_entity *entity) {
    // The slot takes an entity, never null: a null here is the VM's fault.
    if (!entity) {
        ADD_FAILURE() << "entity_index was handed a null entity";
        return 0;
    }
    const fake_host &host = *fake_host::current;
    // The index comes from the address alone: record 2 starts 2048 bytes in, and 2048 / 1024 = 2.
    auto offset = reinterpret_cast<unsigned char *>(entity) - host.entity_memory.get();
    return static_cast<int32_t>(offset / static_cast<std::ptrdiff_t>(fake_host::entity_record_size));
}

ms_entity *host_entity_of_index(int32_t index) {
    const fake_host &host = *fake_host::current;
    if (index < 0 || index >= fake_host::entity_count || host.gone.count(index))
        return nullptr;
    return host.entity(index);
}

ms_entity *host_entity_by_number(int32_t number) { return fake_host::current->entity(number); }

int32_t host_fire_targets(const char *target, ms_entity *activator, int32_t code, float value) {
    fake_host &host = *fake_host::current;
    // Recorded before the hook runs, so on_fire already finds this call in the list.
    host.fired.push_back({target, activator, code, value});
    if (host.on_fire)
        host.on_fire();
    return 1;
}

} // namespace

ms_entity *fake_host::entity(int32_t index) const {
    return reinterpret_cast<ms_entity *>(entity_memory.get() + static_cast<size_t>(index) * entity_record_size);
}

fake_host::fake_host() {
    entity_memory = std::make_unique<unsigned char[]>(entity_count * entity_record_size);
    current = this;
    table.table_size = sizeof(ms_host_table);
    table.con_printf = host_con_printf;
    table.server_command = host_server_command;
    table.load_file = host_load_file;
    table.free_file = host_free_file;
    table.entity_index = host_entity_index;
    table.entity_of_index = host_entity_of_index;
    table.entity_by_number = host_entity_by_number;
    table.fire_targets = host_fire_targets;
}

fake_host::~fake_host() {
    // A host built later may have taken over the pointer, and must keep it.
    if (current == this)
        current = nullptr;
}

void VmTest::SetUp() {
    vm_process_attach();
    ASSERT_TRUE(vm.created);
    ASSERT_EQ(VM_GiveFuncPtrs(&host.table, &host.globals), 1);
}

void VmTest::TearDown() {
    // Pending work and flags are module-wide and outlive the Lua state; the
    // next test starts with none.
    drop_delayed();
    drop_timers();
    flag_clear();
    vm_process_detach();
    vm = vm_state{};
    // Loads raise the count and frees lower it, so a negative count fails here as well.
    EXPECT_EQ(host.open_buffers, 0) << "a load_file buffer was not given back";
}

int VmTest::load(const std::string &source, const std::string &name) {
    // The file must be in place before the load; a name used again replaces its earlier source.
    host.files["scripts/" + name + ".lua"] = source;
    return VM_LoadScript(name.c_str());
}
