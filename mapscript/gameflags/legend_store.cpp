// legend_store.cpp - the flags store table handed to the dialog library.
#include "gameflags/legend_store.h"

#include "gameflags/flag_store.h"

#include <new>

namespace {

int32_t store_count() { return flag_count(); }

// The name stays valid until the store next changes.
int32_t store_at(int32_t number, legend_flag *out) {
    const game_flag *flag = flag_at(number);
    if (!flag || !out)
        return 0;
    *out = {flag->name, flag->value, flag->expiration};
    return 1;
}

// A flag that cannot be allocated is not set; nothing is thrown across the
// table into the dialog library.
void store_set(const char *name, int32_t value, int32_t expiration) {
    try {
        flag_set(name, value, expiration);
    } catch (const std::bad_alloc &) {
    }
}

void store_remove(const char *name) { flag_remove(name); }

const legend_store_table table{sizeof(legend_store_table), store_count, store_at, store_set, store_remove};

} // namespace

const legend_store_table &legend_store() { return table; }
