// error_recorder.h - an allocation-error callback for tests that remembers
// every size it was called with. Callbacks are plain functions, so the
// record is process-wide; install() clears it.
#pragma once

#include "corekit.h"

#include <cstdint>
#include <vector>

namespace corekit_test {

class ErrorRecorder {
public:
    // Clears the record and installs the recording callback.
    static void install() {
        sizes().clear();
        Mem_SetAllocErrorFn(record);
    }
    static const std::vector<std::uint32_t> &calls() { return sizes(); }

private:
    static void record(std::uint32_t size) { sizes().push_back(size); }
    static std::vector<std::uint32_t> &sizes() {
        static std::vector<std::uint32_t> recorded;
        return recorded;
    }
};

} // namespace corekit_test
