// table_store.cpp - the dialog's store over the plug-in's table.
#include "table_store.h"

// The size is compared before the function pointers are read, since a table of another size need
// not have them where this build expects them.
bool table_store::accepts(const legend_store_table *t) {
    return t && t->size == static_cast<intptr_t>(sizeof(legend_store_table)) && t->count && t->at && t->set &&
           t->remove;
}

std::vector<flag_entry> table_store::flags() const {
    std::vector<flag_entry> entries;
    int32_t count = table.count();
    for (int32_t i = 0; i < count; ++i) {
        legend_flag flag{};
        // The name is valid only until the next table call, so push_back copies it into a
        // std::string at once.
        if (table.at(i, &flag) && flag.name)
            entries.push_back({flag.name, flag.value, flag.expiration});
    }
    return entries;
}

void table_store::set(const std::string &name, int32_t value, int32_t expiration) {
    table.set(name.c_str(), value, expiration);
}

void table_store::remove(const std::string &name) { table.remove(name.c_str()); }
