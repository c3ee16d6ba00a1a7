// The client host's tokenizer behind the parse_token slot.
#include "client/token_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives parse_token the way a caller would: each call writes one token into a fixed-size buffer
// and returns the position for the next call, until null marks the end. The helper repeats that
// loop over a whole text, and the tests compare the tokens it collects, or check single calls for
// null input and overlong tokens.
std::vector<std::string> all_tokens(std::string text) {
    std::vector<std::string> tokens;
    char token[devhost::token_buffer_size];
    char *p = text.data();
    while ((p = devhost::parse_token(p, token)) != nullptr)
        tokens.emplace_back(token);
    EXPECT_STREQ(token, "") << "the end of the text gives an empty token";
    return tokens;
}

// An empty quoted string counts as a token: "\"\" x" gives two. So the null return, not an empty
// buffer, ends the loop.
TEST(ClientTokens, SplitsOnWhiteSpaceAndKeepsQuotedRunsWhole) {
    struct Case {
        const char *text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"dark { BorderColor \"255 0 0 255\" }", {"dark", "{", "BorderColor", "255 0 0 255", "}"}},
        {"  a\r\n\tb  ", {"a", "b"}},
        {"a // comment \"x\"\nb", {"a", "b"}},
        {"\"\" x", {"", "x"}},
        {"\"unterminated quote", {"unterminated quote"}},
        {"", {}},
        {"   // only a comment", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(all_tokens(c.text), c.tokens) << c.text;
}

TEST(ClientTokens, NullPositionAndLongTokens) {
    // Filled beforehand so the check below proves that a null position still clears the buffer.
    char token[devhost::token_buffer_size] = "junk";
    EXPECT_EQ(devhost::parse_token(nullptr, token), nullptr);
    EXPECT_STREQ(token, "");
    std::string text = std::string(3000, 'x') + " next";
    char *after = devhost::parse_token(text.data(), token);
    EXPECT_EQ(std::string(token), std::string(devhost::token_buffer_size - 1, 'x'));
    ASSERT_NE(after, nullptr);
    devhost::parse_token(after, token); // the cut token's rest is skipped
    EXPECT_STREQ(token, "next");
}

} // namespace
