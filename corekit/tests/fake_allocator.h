// fake_allocator.h - a MemAllocator for tests that fails on request and can
// look at the service lock from another thread while it runs.
#pragma once

#include "lock_probe.h"
#include "memory/biased_lock.h"
#include "memory/mem_allocator.h"

#include <cstdint>
#include <cstdlib>
#include <ostream>

namespace corekit_test {

enum class Outcome { succeed, fail };
enum class Locked { unknown, yes, no };

// Readable names in assertion messages.
inline void PrintTo(Locked locked, std::ostream *out) {
    // Indexed by the enumerator's value, so the order must match Locked.
    constexpr const char *names[] = {"unknown", "yes", "no"};
    *out << names[static_cast<int>(locked)];
}

class FakeAllocator final : public corekit::MemAllocator {
public:
    explicit FakeAllocator(corekit::BiasedLock &lock) : lock_(lock) {}

    Outcome next = Outcome::succeed;
    Locked during_last_call = Locked::unknown;
    int calls = 0;

    MemAllocator *Self() override { return this; }
    // The block is allocated before the outcome is looked at; answer() frees it again when a
    // failure was requested.
    void *Alloc(std::uint32_t size) override { return answer(std::calloc(size, 1)); }
    void *Realloc(void *block, std::uint32_t size) override {
        // Decided before realloc runs, because a failed resize must leave the caller's old block
        // untouched and still owned by the caller.
        if (next == Outcome::fail)
            return answer(nullptr);
        return answer(std::realloc(block, size));
    }
    void Free(void *block) override {
        // The block is released even when next is fail; answer() then only records the call.
        std::free(block);
        answer(nullptr);
    }
    void Check() override { answer(nullptr); }

private:
    void *answer(void *block) {
        ++calls;
        // The probe runs on another thread while the caller of this allocator is still waiting, so
        // it sees whether the lock is held around the call.
        during_last_call = held_elsewhere(lock_) ? Locked::yes : Locked::no;
        if (next == Outcome::fail) {
            std::free(block);
            return nullptr;
        }
        return block;
    }

    corekit::BiasedLock &lock_;
};

} // namespace corekit_test
