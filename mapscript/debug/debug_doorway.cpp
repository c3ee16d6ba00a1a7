// debug_doorway.cpp - the slots of connections still to attach, their time
// limit, and the one that attaches first.
#include "debug/debug_doorway.h"

#include "os/perf_counter.h"

#include <utility>

namespace mapscript::debug {

std::int64_t monotonic_ms() {
    // In two parts: the counter times 1000 could overflow after a long uptime.
    std::int64_t count = os::perf_counter(), frequency = os::perf_counter_frequency();
    return count / frequency * 1000 + count % frequency * 1000 / frequency;
}

void Doorway::admit(std::unique_ptr<Session> session) {
    if (!session)
        return;
    if (waiting_.size() >= max_waiting)
        waiting_.erase(waiting_.begin());
    waiting_.push_back({std::move(session), clock_ms_()});
}

std::unique_ptr<Session> Doorway::serve() {
    if (waiting_.empty())
        return nullptr;
    for (Waiting &w : waiting_) {
        w.session->serve(0);
        if (w.session->attached()) {
            std::unique_ptr<Session> client = std::move(w.session);
            waiting_.clear();
            return client;
        }
    }
    std::int64_t now = clock_ms_();
    std::erase_if(waiting_, [now](const Waiting &w) { return w.session->closed() || now - w.since_ms >= attach_wait_ms; });
    return nullptr;
}

} // namespace mapscript::debug
