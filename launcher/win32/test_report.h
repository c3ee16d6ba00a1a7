// test_report.h - what the Windows launcher tells its tests.
//
// When the environment names a file in NIGHTWELL_REPORT the program appends
// one line per event to it and flushes it at once, so that a test can wait
// for a line while the program runs: the window's and the controls'
// rectangles once the window is shown, each fade step's opacity as the
// layered window reports it, hover changes, message box texts, the end. A
// program started without it reports nothing and behaves the same.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

namespace launcher {

inline constexpr const char *report_variable = "NIGHTWELL_REPORT";

class TestReport {
public:
    // Null when the variable is unset or the file cannot be opened.
    static std::unique_ptr<TestReport> from_environment();
    ~TestReport();

    // One line, without its line end.
    void line(std::string_view text);

private:
    explicit TestReport(std::FILE *file) : file_(file) {}
    std::FILE *file_;
};

} // namespace launcher
