// table_store.h - the flags store of the scripting plug-in, reached through
// the table it hands the dialog library (legend_table.h).
#pragma once

#include "flags_dialog_store.h"
#include "legend_table.h"

class table_store : public flags_dialog_store {
public:
    explicit table_store(const legend_store_table &table_in) : table(table_in) {}

    std::vector<flag_entry> flags() const override;
    void set(const std::string &name, int32_t value, int32_t expiration) override;
    void remove(const std::string &name) override;

    // False for a table of another size (a plug-in of another build).
    static bool accepts(const legend_store_table *table);

private:
    const legend_store_table &table;
};
