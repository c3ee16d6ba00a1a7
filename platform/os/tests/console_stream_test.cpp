// console_stream_test.cpp - the operator's input stream read through its
// waits: what a file holds comes out whole and in order, however it is cut
// into reads (the Windows reader runs ahead only so far), then the end, for
// good; a descriptor that is not open reads as an ended input; a file is no
// terminal.
#include "os/console_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Long enough for a reader that runs ahead in a bounded buffer to wait for
// room many times over.
std::string long_text() {
    std::string text;
    for (int line = 0; text.size() < 300 * 1024; ++line)
        text += "line " + std::to_string(line) + "\n";
    return text;
}

// Everything until the end of the input, `chunk` bytes a read at most.
// Every wait is bounded; a stream that never ends fails the case.
std::string read_to_end(int fd, std::size_t chunk, bool &ended) {
    std::string got;
    std::string buffer(chunk, '\0');
    ended = false;
    for (int waits = 0; waits < 100000 && !ended; ++waits) {
        if (os::input_wait(fd, std::chrono::milliseconds(1000)) != os::InputWait::ready)
            continue;
        long n = os::input_read(fd, buffer.data(), buffer.size());
        if (n == 0)
            ended = true;
        else if (n > 0)
            got.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return got;
}

struct StreamCase {
    const char *what;
    std::string text;
    std::size_t chunk;
};

TEST(ConsoleStream, AFileComesOutWholeThenEnds) {
    const StreamCase cases[] = {
        {"empty", "", 4096},
        {"two lines, the last without its end", "echo one\r\necho two", 4096},
        {"longer than the read-ahead, in large reads", long_text(), 4096},
        {"longer than the read-ahead, in odd small reads", long_text(), 7},
    };
    // Every file stays open to the end: a descriptor is one stream for the
    // life of the process (see the header), so none is used twice.
    std::vector<std::FILE *> files;
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE *file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        files.push_back(file);
        ASSERT_EQ(std::fwrite(c.text.data(), 1, c.text.size(), file), c.text.size());
        std::fflush(file);
        std::rewind(file);
        const int fd = fileno(file);
        EXPECT_FALSE(os::is_terminal(fd));
        bool ended = false;
        const std::string got = read_to_end(fd, c.chunk, ended);
        EXPECT_EQ(got.size(), c.text.size());
        EXPECT_TRUE(got == c.text) << "the bytes came out changed or out of order";
        EXPECT_TRUE(ended);
        // The end stays the end: ready at once, and nothing more to read.
        char byte = 0;
        EXPECT_EQ(os::input_wait(fd, std::chrono::milliseconds(0)), os::InputWait::ready);
        EXPECT_EQ(os::input_read(fd, &byte, 1), 0);
    }
    for (std::FILE *file : files)
        std::fclose(file);
}

TEST(ConsoleStream, ADescriptorNotOpenReadsAsAnEndedInput) {
    // Far above any descriptor this process opens.
    constexpr int not_open = 4000;
    EXPECT_FALSE(os::is_terminal(not_open));
    EXPECT_EQ(os::input_wait(not_open, std::chrono::milliseconds(0)), os::InputWait::ready);
    char byte = 0;
    EXPECT_EQ(os::input_read(not_open, &byte, 1), 0);
}

} // namespace
