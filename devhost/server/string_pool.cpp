// string_pool.cpp - the engine's string pool.
#include "server/string_pool.h"

#include <cstring>

namespace devhost {

StringPool::StringPool() : block_(new char[capacity]()) {}

ms_string_handle StringPool::alloc(std::string_view text) {
    if (text.empty() || text.size() + 1 > capacity - used_)
        return 0;
    char *copy = block_.get() + used_;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    auto handle = static_cast<ms_string_handle>(used_);
    used_ += text.size() + 1;
    return handle;
}

const char *StringPool::text(ms_string_handle handle) const {
    if (handle < 0 || static_cast<size_t>(handle) >= used_)
        return "";
    return block_.get() + handle;
}

} // namespace devhost
