// string_pool.h - the engine's string pool: texts live in one block that
// never moves, and a string handle is a text's offset from the block's start.
#pragma once

#include "mapscript.h"

#include <memory>
#include <string_view>

namespace devhost {

class StringPool {
public:
    // Room for every text a level allocates; the block is never reallocated
    // because plug-ins keep addresses computed from its base.
    static constexpr size_t capacity = 1 << 20;

    StringPool();

    const char *base() const { return block_.get(); }

    // The handle of a copy of `text`; handle 0 is the empty text. When the
    // pool is full the empty text is returned, never a partial copy.
    ms_string_handle alloc(std::string_view text);

    // The text of a handle, or "" for a handle outside the pool.
    const char *text(ms_string_handle handle) const;

private:
    std::unique_ptr<char[]> block_;
    size_t used_ = 1; // offset 0 holds the empty text
};

} // namespace devhost
