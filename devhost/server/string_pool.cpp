// string_pool.cpp - the engine's string pool.
#include "server/string_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace devhost {

namespace {

// Handles are 32-bit offsets.
constexpr size_t max_capacity = INT32_MAX;

} // namespace

// Default-initialised: the block's pages stay untouched until texts reach them.
StringPool::StringPool(size_t capacity)
    : capacity_(std::clamp<size_t>(capacity, 1, max_capacity)), block_(new char[capacity_]) {
    block_[0] = '\0';
}

std::optional<ms_string_handle> StringPool::alloc(std::string_view text) {
    if (text.empty())
        return 0;
    // Equal text gets its earlier handle, even when the pool is full.
    if (auto found = stored_.find(text); found != stored_.end())
        return found->second;
    // The terminator needs a byte too: with 5 bytes free, 4 characters fit and 5 do not.
    if (text.size() >= room()) {
        if (on_full_)
            on_full_(text.size());
        return std::nullopt;
    }
    char *copy = block_.get() + used_;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    auto handle = static_cast<ms_string_handle>(used_);
    used_ += text.size() + 1;
    // The key views the pool's copy, since the caller's text may not outlive this call.
    stored_.emplace(std::string_view(copy, text.size()), handle);
    return handle;
}

const char *StringPool::text(ms_string_handle handle) const {
    // The sign is tested before the cast, which would turn a negative handle into a huge offset.
    if (handle < 0 || static_cast<size_t>(handle) >= used_)
        return "";
    return block_.get() + handle;
}

} // namespace devhost
