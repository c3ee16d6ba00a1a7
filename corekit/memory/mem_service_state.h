// mem_service_state.h - the memory service's per-process state and its load
// and unload steps.
//
// Loading the library attaches the state: it creates the heap allocator,
// the lock and the service over them. Unloading detaches it again: the
// allocator's storage is released without calling any of its operations,
// and the lock is deleted. Blocks still allocated are neither tracked nor
// released. Both steps run while no other thread can be inside the library
// (the dynamic loader serialises them), so they take no lock themselves.
#pragma once

#include "memory/biased_lock.h"
#include "memory/heap_mem_allocator.h"
#include "memory/mem_service.h"

#include <cassert>
#include <optional>

namespace corekit {

class MemServiceState {
public:
    // Sets nothing up: the state is constant-initialised, so it is valid
    // before any constructor of the library runs.
    constexpr MemServiceState() = default;
    MemServiceState(const MemServiceState &) = delete;
    MemServiceState &operator=(const MemServiceState &) = delete;

    // Process attach; a second attach without a detach does nothing.
    void attach();
    // Process detach; does nothing unless attached.
    void detach();

    // The service; only between attach and detach. A call after detach
    // would run on a torn-down lock and allocator.
    MemService &service() {
        assert(stage_ == Stage::attached);
        return *service_;
    }

private:
    enum class Stage { detached, attached };

    Stage stage_ = Stage::detached;
    std::optional<HeapMemAllocator> heap_;
    std::optional<BiasedLock> lock_;
    std::optional<MemService> service_;
};

} // namespace corekit
