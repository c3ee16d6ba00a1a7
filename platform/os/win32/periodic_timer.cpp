// periodic_timer.cpp - the periodic timer as a timer-queue timer of the
// default queue, called in the system's timer thread.
#include "os/periodic_timer.h"

#include <windows.h>

namespace os {

struct PeriodicTimer::Impl {
    HANDLE timer = nullptr;
    Callback callback = nullptr;
    void *context = nullptr;
};

namespace {

VOID CALLBACK on_timer(PVOID parameter, BOOLEAN) {
    auto *impl = static_cast<PeriodicTimer::Impl *>(parameter);
    impl->callback(impl->context);
}

} // namespace

PeriodicTimer::PeriodicTimer() : impl_(std::make_unique<Impl>()) {}

PeriodicTimer::~PeriodicTimer() { stop(); }

bool PeriodicTimer::start(Callback callback, void *context, unsigned period_ms) {
    if (impl_->timer)
        return true;
    impl_->callback = callback;
    impl_->context = context;
    DWORD period = period_ms > 0 ? period_ms : 1;
    // In the timer thread itself: the callback is a few reads and writes,
    // and calls never overlap there.
    return CreateTimerQueueTimer(&impl_->timer, nullptr, on_timer, impl_.get(), period, period,
                                 WT_EXECUTEINTIMERTHREAD) != FALSE;
}

void PeriodicTimer::stop() {
    if (!impl_->timer)
        return;
    // INVALID_HANDLE_VALUE: returns only when no callback runs any more.
    DeleteTimerQueueTimer(nullptr, impl_->timer, INVALID_HANDLE_VALUE);
    impl_->timer = nullptr;
}

bool PeriodicTimer::running() const { return impl_->timer != nullptr; }

} // namespace os
