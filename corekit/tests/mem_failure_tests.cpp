// mem_failure_tests.cpp - real allocation failures through the exports.
//
// Each case runs in a forked child whose address space is capped a little
// above what it already maps, so a large request fails inside the C library
// while small ones still succeed. The child reports every broken
// expectation on stderr and exits with 1; the parent checks for exit 0.
// Sanitizer runtimes reserve huge shadow mappings that no cap can sit above,
// so these cases are skipped in sanitizer builds.
#include "corekit.h"
#include "error_recorder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using corekit_test::ErrorRecorder;

constexpr bool built_with_sanitizer = COREKIT_SANITIZED != 0;

// Room left under the cap for the small blocks the cases and the callback
// allocate, and for the C library's own bookkeeping.
constexpr std::uint64_t headroom = 64u << 20;
// Far beyond the headroom, yet a valid 32-bit request.
constexpr std::uint32_t oversized = 1u << 30;
constexpr std::uint32_t small_size = 256;
constexpr unsigned char pattern = 0x5A;

std::uint64_t mapped_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

void cap_address_space() {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = mapped_bytes() + headroom;
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        std::_Exit(2);
    }
}

// Collects broken expectations inside the child, where gtest's own
// assertions would not reach the parent.
class ChildReport {
public:
    void expect(bool condition, const char *what) {
        if (!condition)
            failures_.push_back(what);
    }
    [[noreturn]] void finish() {
        for (const std::string &failure : failures_)
            std::fprintf(stderr, "child: %s\n", failure.c_str());
        std::_Exit(failures_.empty() ? 0 : 1);
    }

private:
    std::vector<std::string> failures_;
};

// What the re-entering callback saw: the sizes it was called with and
// whether its own small allocation succeeded. Reserved before the cap, so
// recording needs no memory.
std::vector<std::uint32_t> reported_sizes;
std::vector<bool> reentry_worked;

// Re-enters the service, as callers are allowed to.
void record_and_reenter(std::uint32_t size) {
    reported_sizes.push_back(size);
    void *block = Mem_Alloc(small_size);
    reentry_worked.push_back(block != nullptr);
    Mem_Free(block);
}

using FailingCall = void *(*)();

struct FailureCase {
    const char *name;
    FailingCall call;
};

const FailureCase failure_cases[] = {
    {"alloc", [] { return Mem_Alloc(oversized); }},
    {"realloc of null", [] { return Mem_Realloc(nullptr, oversized); }},
};

void run_failing_call(const FailureCase &c) {
    ChildReport report;
    reported_sizes.reserve(4);
    reentry_worked.reserve(4);
    Mem_SetAllocErrorFn(record_and_reenter);
    cap_address_space();
    report.expect(c.call() == nullptr, "the oversized request did not fail");
    report.expect(reported_sizes == std::vector<std::uint32_t>{oversized},
                  "the callback was not called once with the requested size");
    report.expect(reentry_worked == std::vector<bool>{true}, "the callback could not allocate");
    report.finish();
}

void run_failing_resize() {
    ChildReport report;
    ErrorRecorder::install();
    auto *block = static_cast<unsigned char *>(Mem_Alloc(small_size));
    report.expect(block != nullptr, "the small block was not allocated");
    if (block)
        std::memset(block, pattern, small_size);
    cap_address_space();
    report.expect(Mem_Realloc(block, oversized) == nullptr, "the oversized resize did not fail");
    report.expect(ErrorRecorder::calls() == std::vector<std::uint32_t>{oversized},
                  "the callback was not called once with the requested size");
    if (block) {
        report.expect(std::all_of(block, block + small_size, [](unsigned char b) { return b == pattern; }),
                      "the old block was changed");
        // Still owned by the service: releasing it must work.
        Mem_Free(block);
    }
    report.finish();
}

void run_failure_without_callback() {
    ChildReport report;
    Mem_SetAllocErrorFn(nullptr);
    cap_address_space();
    report.expect(Mem_Alloc(oversized) == nullptr, "the oversized request did not fail");
    report.expect(Mem_Realloc(nullptr, oversized) == nullptr, "the oversized resize did not fail");
    report.finish();
}

class MemFailure : public ::testing::Test {
protected:
    void SetUp() override {
        if (built_with_sanitizer)
            GTEST_SKIP() << "an address-space cap cannot work under a sanitizer's shadow memory";
    }
};

TEST_F(MemFailure, FailedRequestsGiveNullAndReportTheSize) {
    for (const FailureCase &c : failure_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(run_failing_call(c), ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(MemFailure, FailedResizeKeepsTheOldBlock) {
    EXPECT_EXIT(run_failing_resize(), ::testing::ExitedWithCode(0), "");
}

TEST_F(MemFailure, FailureWithoutCallbackOnlyGivesNull) {
    EXPECT_EXIT(run_failure_without_callback(), ::testing::ExitedWithCode(0), "");
}

} // namespace
