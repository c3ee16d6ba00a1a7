// test_report.cpp - the report file.
#include "test_report.h"

#include <cstdlib>

namespace launcher {

std::unique_ptr<TestReport> TestReport::from_environment() {
    const char *path = std::getenv(report_variable);
    if (!path || !*path)
        return nullptr;
    // Append mode keeps what the file already holds, and binary mode keeps each line end a single
    // '\n' byte.
    std::FILE *file = std::fopen(path, "ab");
    if (!file)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TestReport>(new TestReport(file));
}

TestReport::~TestReport() { std::fclose(file_); }

void TestReport::line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

} // namespace launcher
