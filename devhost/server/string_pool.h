// string_pool.h - the engine's string pool: texts live in one block that
// never moves, and a string handle is a text's offset from the block's start.
//
// Equal texts share one copy, so a script that renames entities back and
// forth, or a level loaded again and again, does not use the pool up. The
// block is reserved whole at start, since plug-ins keep addresses computed
// from its base; pages the texts never reach are never touched. A text that
// does not fit is reported through the full handler and gets no handle.
#pragma once

#include "mapscript.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace devhost {

class StringPool {
public:
    // Room for many times what a level's texts need.
    static constexpr size_t default_capacity = size_t{64} << 20;

    using FullHandler = std::function<void(size_t length)>;

    explicit StringPool(size_t capacity = default_capacity);

    const char *base() const { return block_.get(); }

    // Told the length of every text that does not fit.
    void set_full_handler(FullHandler handler) { on_full_ = std::move(handler); }

    // The handle of `text` (handle 0 is the empty text), or nothing after
    // the full handler was told.
    std::optional<ms_string_handle> alloc(std::string_view text);

    // The text of a handle, or "" for a handle outside the pool.
    const char *text(ms_string_handle handle) const;

    // Bytes still free; a new text takes its length plus one.
    size_t room() const { return capacity_ - used_; }

private:
    size_t capacity_;
    std::unique_ptr<char[]> block_;
    size_t used_ = 1; // offset 0 holds the empty text
    std::unordered_map<std::string_view, ms_string_handle> stored_; // views into block_
    FullHandler on_full_;
};

} // namespace devhost
