// flag_store.cpp - the game flags store.
//
// The list is the store: its order is what saving, RemoveExpired and the
// dialog see. Beside it an index maps each name to the first record from the
// head with that name, so a lookup costs a hash instead of a walk. Only a
// restore can put two records of one name in the list (it inserts without
// looking); the index then counts them, and removing the first one moves the
// index to the next one down the list, where a walk would find it.
//
// Scripts can make flags without end, so each record is charged to the
// script memory budget while it lives (vm_memory.h); a new one may be refused
// inside an entry, before anything changes.
#include "gameflags/flag_store.h"

#include "vm/list_element.h"
#include "vm/name_field.h"
#include "vm/vm_memory.h"

#include <cstring>
#include <list>
#include <string_view>
#include <unordered_map>

namespace {

// Flags are named by their first 63 characters.
constexpr size_t significant_name_length = game_flag_name_size - 1;

using flag_list = std::list<game_flag>;

// Where the first record of a name sits, and how many records carry it.
struct index_entry {
    flag_list::iterator first;
    int32_t records;
};

flag_list store;

// Saving's place in the list (list_element.h): forgotten on every insert,
// erase and clear, which shift the numbers or free its record.
list_cursor<game_flag> save_cursor;

// Each key views the name inside its entry's first record (records never
// move, and their names never change while they live). When the first record
// changes, the key moves with it: a key must never view a freed record.
using flag_index_map = std::unordered_map<std::string_view, index_entry>;
flag_index_map name_index;

// What one record holds: its list node and its index entry with the bucket
// that leads to it. Records that share a name (a restore's) share an entry;
// each is charged as if it had its own, so every record costs the same.
constexpr size_t flag_record_bytes = sizeof(game_flag) + vm_memory_block_overhead +
                                     sizeof(flag_index_map::value_type) + vm_memory_block_overhead +
                                     sizeof(void *);

// The name as flags compare it: its first 63 characters.
std::string_view flag_key(const char *name) {
    if (!name)
        return {};
    return {name, strnlen(name, significant_name_length)};
}

flag_list::iterator find_in_store(const char *name) {
    auto found = name_index.find(flag_key(name));
    return found == name_index.end() ? store.end() : found->second.first;
}

// Makes `record` (same name) the first of its entry, key included. Moving
// the node allocates nothing.
void make_first(flag_index_map::iterator entry, flag_list::iterator record) {
    auto node = name_index.extract(entry);
    node.key() = flag_key(record->name);
    node.mapped().first = record;
    name_index.insert(std::move(node));
}

// Puts a new record at the head; it becomes the first of its name.
void insert_at_head(const game_flag &flag) {
    vm_memory_hold charge(flag_record_bytes);
    store.push_front(flag);
    save_cursor.forget();
    auto it = store.begin();
    try {
        auto [entry, added] = name_index.try_emplace(flag_key(it->name), index_entry{it, 0});
        ++entry->second.records;
        if (!added)
            make_first(entry, it);
    } catch (...) {
        store.pop_front(); // the list never holds a record the index lacks
        throw;
    }
    charge.keep();
}

// Unlinks and frees one record, keeping the index on the first record of its
// name; returns the record after it.
flag_list::iterator erase_record(flag_list::iterator it) {
    auto entry = name_index.find(flag_key(it->name));
    auto next = std::next(it);
    if (--entry->second.records == 0) {
        name_index.erase(entry);
    } else if (entry->second.first == it) {
        // The first record of a name goes: the next one down the list takes
        // its place, where a walk from the head would find it.
        auto later = next;
        while (std::strncmp(later->name, it->name, significant_name_length) != 0)
            ++later;
        make_first(entry, later);
    }
    store.erase(it);
    save_cursor.forget();
    vm_memory_release(flag_record_bytes);
    return next;
}

} // namespace

const game_flag *flag_find(const char *name) {
    auto it = find_in_store(name);
    return it == store.end() ? nullptr : &*it;
}

int32_t flag_index(const char *name) {
    auto it = find_in_store(name);
    if (it == store.end())
        return -1;
    return static_cast<int32_t>(std::distance(store.begin(), it));
}

void flag_set(const char *name, int32_t value, int32_t expiration) {
    auto it = find_in_store(name);
    if (it != store.end()) {
        it->value = value;
        if (expiration >= 0)
            it->expiration = expiration;
        return;
    }
    game_flag flag{};
    copy_name(flag.name, name);
    flag.value = value;
    flag.expiration = expiration < 0 ? 0 : expiration;
    insert_at_head(flag);
}

int32_t flag_value(const char *name) {
    const game_flag *flag = flag_find(name);
    return flag ? flag->value : 0;
}

int32_t flag_expiration(const char *name) {
    const game_flag *flag = flag_find(name);
    return flag ? flag->expiration : 0;
}

void flag_remove(const char *name) {
    auto it = find_in_store(name);
    if (it != store.end())
        erase_record(it);
}

int32_t flag_remove_expired(int32_t n) {
    int32_t removed = 0;
    for (auto it = store.begin(); it != store.end();) {
        if (it->expiration >= 1 && it->expiration <= n) {
            it = erase_record(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void flag_clear() {
    vm_memory_release(store.size() * flag_record_bytes);
    name_index.clear();
    store.clear();
    save_cursor.forget();
}

int32_t flag_count() { return static_cast<int32_t>(store.size()); }

const game_flag *flag_at(int32_t number) { return save_cursor.at(store, number); }

void flag_for_each(const std::function<void(const game_flag &)> &visit) {
    for (const game_flag &flag : store)
        visit(flag);
}

void flag_restore(const game_flag &flag) { insert_at_head(flag); }
