// flags_dialog_store.h - what the game flags dialog needs from the flags
// store: the flags newest first, set and remove. The library's store is
// reached through the plug-in's table (legend_table.h); tests give their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct flag_entry {
    std::string name;
    int32_t value = 0;
    int32_t expiration = 0;
};

class flags_dialog_store {
public:
    virtual ~flags_dialog_store() = default;
    virtual std::vector<flag_entry> flags() const = 0; // newest first
    virtual void set(const std::string &name, int32_t value, int32_t expiration) = 0;
    virtual void remove(const std::string &name) = 0;
};
