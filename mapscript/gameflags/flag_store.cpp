// flag_store.cpp - the game flags store.
#include "gameflags/flag_store.h"

#include "vm/list_element.h"
#include "vm/name_field.h"

#include <cstring>
#include <list>

namespace {

// Flags are named by their first 63 characters.
constexpr size_t significant_name_length = game_flag_name_size - 1;

std::list<game_flag> store;

bool same_name(const game_flag &flag, const char *name) {
    return std::strncmp(flag.name, name ? name : "", significant_name_length) == 0;
}

std::list<game_flag>::iterator find_in_store(const char *name) {
    auto it = store.begin();
    while (it != store.end() && !same_name(*it, name))
        ++it;
    return it;
}

} // namespace

const game_flag *flag_find(const char *name) {
    auto it = find_in_store(name);
    return it == store.end() ? nullptr : &*it;
}

int32_t flag_index(const char *name) {
    int32_t index = 0;
    for (const game_flag &flag : store) {
        if (same_name(flag, name))
            return index;
        ++index;
    }
    return -1;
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
    store.push_front(flag);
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
        store.erase(it);
}

int32_t flag_remove_expired(int32_t n) {
    auto expired = [n](const game_flag &flag) { return flag.expiration >= 1 && flag.expiration <= n; };
    return static_cast<int32_t>(store.remove_if(expired));
}

void flag_clear() { store.clear(); }

int32_t flag_count() { return static_cast<int32_t>(store.size()); }

const game_flag *flag_at(int32_t number) { return list_element(store, number); }

void flag_for_each(const std::function<void(const game_flag &)> &visit) {
    for (const game_flag &flag : store)
        visit(flag);
}

void flag_restore(const game_flag &flag) { store.push_front(flag); }
