// vm_cvar.cpp - console variables found or created by scripts.
#include "api/vm_cvar.h"

#include "binder/binder.h"
#include "api/host_access.h"
#include "vm/vm_error.h"
#include "vm/vm_memory.h"
#include "vm/vm_state.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The prefix of the variables that hold the VM's own limits and the
// debugger's door (vm_settings.h). A script arrives with a downloaded
// modification, so it may read them but never set or create them: one that
// could would switch its own time and memory budgets off, or open the
// debugger with a token of its choosing. Hosts look names up ignoring case.
constexpr char operator_prefix[] = "ms_";
constexpr size_t operator_prefix_length = sizeof operator_prefix - 1;

bool is_operator_setting(const char *name) {
    if (!name)
        return false;
    for (size_t i = 0; i < operator_prefix_length; ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != operator_prefix[i])
            return false; // also at the terminator of a shorter name
    return true;
}

// A script error, not a console line: the write is refused where it was
// made, with the script's traceback, and a script never goes on believing
// that its limits changed.
[[noreturn]] void refuse_operator_setting(const char *name) {
    throw binder::script_error("cvar \"" + std::string(name) +
                               "\": the ms_ settings belong to the server operator; scripts cannot set or create them");
}

// A variable created by a script: the record and the texts it points to.
struct script_cvar {
    ms_cvar record{};
    char text[vm_cvar_text_size] = {};
    std::string name;
};

// The records are handed to the host, which keeps them for the rest of the
// process; they are kept reachable here and never freed (the host may still
// read them while the library is being unloaded).
std::vector<std::unique_ptr<script_cvar>> &created_cvars() {
    static auto *kept = new std::vector<std::unique_ptr<script_cvar>>;
    return *kept;
}

// The longest name a variable can be made under: a name is kept as long as
// the variable, to the end of the process, so a long one must not be.
// Names that long are found when the host has them, never made.
constexpr size_t max_created_name_length = vm_cvar_text_size - 1;

// What one made variable holds for the rest of the process: the record with
// its text, the copy of its name and its slot among the kept ones. Charged
// to the script memory budget for as long as the state lives: it is never
// freed, so nothing else gives it back.
size_t created_bytes(size_t name_length) {
    return sizeof(script_cvar) + vm_memory_block_overhead + name_length + 1 + vm_memory_block_overhead +
           sizeof(std::unique_ptr<script_cvar>);
}

// What the variables made for the running state hold.
size_t made_bytes = 0;

void write_text(ms_cvar *record, const char *text) {
    if (!record->string)
        return;
    size_t length = std::min(std::strlen(text), static_cast<size_t>(vm_cvar_text_size - 1));
    std::memcpy(record->string, text, length);
    record->string[length] = '\0';
}

void write_number(ms_cvar *record, float value) {
    char text[vm_cvar_text_size];
    std::snprintf(text, sizeof text, "%f", double{value});
    write_text(record, text);
    record->value = value;
}

void write_text_and_value(ms_cvar *record, const char *text) {
    write_text(record, text);
    record->value = static_cast<float>(leading_whole_number(text));
}

ms_cvar *find(const char *name) {
    if (!host_has(vm.host.cvar_get, "cvar_get"))
        return nullptr;
    return vm.host.cvar_get(name);
}

// A new, registered variable with an empty text and the value 0; null when
// the host cannot take it.
ms_cvar *create(const char *name) {
    if (!host_has(vm.host.cvar_register, "cvar_register"))
        return nullptr;
    size_t length = std::strlen(name);
    if (length > max_created_name_length) {
        vm_error(vm_severity::nonfatal, "cvar: no variable made, its name of %lu characters is longer than %lu\n",
                 static_cast<unsigned long>(length), static_cast<unsigned long>(max_created_name_length));
        return nullptr;
    }
    vm_memory_hold charge(created_bytes(length));
    auto made = std::make_unique<script_cvar>();
    made->name = name;
    made->record.name = made->name.c_str();
    made->record.string = made->text;
    made->record.flags = MS_CVAR_FLAGS_SCRIPT;
    ms_cvar *record = &made->record;
    created_cvars().push_back(std::move(made));
    charge.keep();
    made_bytes += created_bytes(length);
    return record;
}

// The variable of that name, found or created, with `fill` applied before a
// new record is handed to the host (the host sees it complete).
template <class Fill> vm_cvar_struct find_or_create_with(const char *name, Fill fill) {
    ms_cvar *record = find(name);
    bool created = !record;
    if (created)
        record = create(name);
    if (!record)
        return vm_cvar_struct{nullptr};
    fill(record);
    if (created)
        vm.host.cvar_register(record);
    return vm_cvar_struct{record};
}

// The script's constructors. A handle on an ms_ variable the host has is
// allowed, to read it; creating one would hand the host a record of the
// script's making (value 0: a budget switched off) that the VM's next load
// takes for the operator's.
vm_cvar_struct make_plain(binder::text name) {
    if (is_operator_setting(name.chars) && !find(name.chars))
        refuse_operator_setting(name.chars);
    return cvar_find_or_create(name.chars);
}

vm_cvar_struct make_number(binder::text name, float value) {
    if (is_operator_setting(name.chars))
        refuse_operator_setting(name.chars);
    return cvar_with_number(name.chars, value);
}

vm_cvar_struct make_text(binder::text name, binder::text text) {
    if (is_operator_setting(name.chars))
        refuse_operator_setting(name.chars);
    return cvar_with_text(name.chars, text.chars);
}

float get_value(const vm_cvar_struct &c) { return c.record ? c.record->value : 0.0f; }

const char *get_string(const vm_cvar_struct &c) {
    return c.record && c.record->string ? c.record->string : "";
}

// A handle may have been made on a host's ms_ record to read it.
void refuse_if_operator_setting(const ms_cvar *record) {
    if (is_operator_setting(record->name))
        refuse_operator_setting(record->name);
}

void set_value(const vm_cvar_struct &c, float value) {
    if (!c.record)
        return;
    refuse_if_operator_setting(c.record);
    write_number(c.record, value);
}

void set_string(const vm_cvar_struct &c, binder::text text) {
    if (!c.record)
        return;
    refuse_if_operator_setting(c.record);
    write_text_and_value(c.record, text.chars);
}

} // namespace

int32_t leading_whole_number(const char *text) {
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Accumulated as a negative number, whose range reaches INT32_MIN.
    int64_t value = 0;
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        value = std::max(value * 10 - (*text - '0'), lowest);
    if (!negative)
        value = std::min(-value, int64_t{std::numeric_limits<int32_t>::max()});
    return static_cast<int32_t>(value);
}

vm_cvar_struct cvar_find_or_create(const char *name) {
    return find_or_create_with(name, [](ms_cvar *) {});
}

vm_cvar_struct cvar_with_number(const char *name, float value) {
    return find_or_create_with(name, [value](ms_cvar *record) { write_number(record, value); });
}

vm_cvar_struct cvar_with_text(const char *name, const char *text) {
    return find_or_create_with(name, [text](ms_cvar *record) { write_text_and_value(record, text); });
}

bool cvar_api_register(lua_State *L) {
    // A new state is the library loaded anew, whose count starts at nothing:
    // the variables made for an earlier state stay the host's.
    vm_memory_release(made_bytes);
    made_bytes = 0;
    return binder::class_def<vm_cvar_struct>(L, "cvar")
        .constructor(make_plain)
        .constructor(make_number)
        .constructor(make_text)
        .read_write("value", get_value, set_value)
        .read_write("string", get_string, set_string)
        .ok();
}
