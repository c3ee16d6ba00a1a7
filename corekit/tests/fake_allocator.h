// fake_allocator.h - a MemAllocator for tests that fails on request and can
// look at the service lock from another thread while it runs.
//
// Looking starts a thread, which a real allocator must never do (the
// service skips its lock while the process has one thread). Tests that use
// it keep an IdleThread alive, so the service always takes the lock.
#pragma once

#include "lock_probe.h"
#include "memory/mem_allocator.h"
#include "os/critical_section.h"

#include <cstdint>
#include <cstdlib>
#include <future>
#include <ostream>
#include <thread>

namespace corekit_test {

// A second thread that does nothing until destroyed, so the process is
// never single-threaded meanwhile.
class IdleThread {
public:
    IdleThread() = default;
    IdleThread(const IdleThread &) = delete;
    IdleThread &operator=(const IdleThread &) = delete;
    ~IdleThread() {
        stop_.set_value();
        thread_.join();
    }

private:
    std::promise<void> stop_;
    std::thread thread_{[stopped = stop_.get_future()] { stopped.wait(); }};
};

enum class Outcome { succeed, fail };
enum class Locked { unknown, yes, no };

// Readable names in assertion messages.
inline void PrintTo(Locked locked, std::ostream *out) {
    constexpr const char *names[] = {"unknown", "yes", "no"};
    *out << names[static_cast<int>(locked)];
}

class FakeAllocator final : public corekit::MemAllocator {
public:
    explicit FakeAllocator(os::CriticalSection &lock) : lock_(lock) {}

    Outcome next = Outcome::succeed;
    Locked during_last_call = Locked::unknown;
    int calls = 0;

    MemAllocator *Self() override { return this; }
    void *Alloc(std::uint32_t size) override { return answer(std::calloc(size, 1)); }
    void *Realloc(void *block, std::uint32_t size) override {
        if (next == Outcome::fail)
            return answer(nullptr);
        return answer(std::realloc(block, size));
    }
    void Free(void *block) override {
        std::free(block);
        answer(nullptr);
    }
    void Check() override { answer(nullptr); }

private:
    void *answer(void *block) {
        ++calls;
        during_last_call = held_elsewhere(lock_) ? Locked::yes : Locked::no;
        if (next == Outcome::fail) {
            std::free(block);
            return nullptr;
        }
        return block;
    }

    os::CriticalSection &lock_;
};

} // namespace corekit_test
