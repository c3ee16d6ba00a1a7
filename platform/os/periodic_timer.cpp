// periodic_timer.cpp - the periodic timer on a thread of its own, waiting on
// a condition variable between calls so that stop() ends it at once.
#include "os/periodic_timer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace os {

struct PeriodicTimer::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

namespace {

void run(std::mutex &mutex, std::condition_variable &wake, const bool &stopping, PeriodicTimer::Callback callback,
         void *context, std::chrono::milliseconds period) {
    std::unique_lock<std::mutex> lock(mutex);
    auto next = std::chrono::steady_clock::now() + period;
    while (!wake.wait_until(lock, next, [&] { return stopping; })) {
        lock.unlock();
        callback(context);
        lock.lock();
        // A late call does not bring the next one closer: no bursts after a
        // stall of the machine.
        next = std::max(next + period, std::chrono::steady_clock::now());
    }
}

} // namespace

PeriodicTimer::PeriodicTimer() : impl_(std::make_unique<Impl>()) {}

PeriodicTimer::~PeriodicTimer() { stop(); }

bool PeriodicTimer::start(Callback callback, void *context, unsigned period_ms) {
    if (impl_->thread.joinable())
        return true;
    impl_->stopping = false;
    std::chrono::milliseconds period(period_ms > 0 ? period_ms : 1);
    try {
        impl_->thread = std::thread(run, std::ref(impl_->mutex), std::ref(impl_->wake), std::cref(impl_->stopping),
                                    callback, context, period);
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

void PeriodicTimer::stop() {
    if (!impl_->thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_one();
    impl_->thread.join();
}

bool PeriodicTimer::running() const { return impl_->thread.joinable(); }

} // namespace os
