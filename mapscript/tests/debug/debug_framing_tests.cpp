// debug_framing_tests.cpp - the protocol's framing read in pieces of any
// size, its bounds, and the first check of every request.
#include "debug/debug_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapscript::debug {
namespace {

// The length is counted in bytes, as std::string::size() gives it, so a body with multi-byte
// characters is framed correctly too. For "{}" the result is 23 bytes: 17 of header text, 4 of
// line ends and 2 of body.
std::string framed(const std::string &body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body; }

// What a reader made of a stream: the bodies in order, then how it ended.
struct Outcome {
    std::vector<std::string> bodies;
    // Starts as more, so an empty stream, for which the feeding loop never runs, reports a reader
    // that is still waiting.
    FrameReader::Next end = FrameReader::Next::more;
};

// Feeds `stream` in pieces of `piece` bytes, taking bodies after each.
Outcome read_in_pieces(const std::string &stream, std::size_t piece) {
    FrameReader reader;
    Outcome out;
    // A piece of 0 would never advance, so callers pass at least 1. The last piece is cut to what
    // is left: 23 bytes in pieces of 7 are fed as 7, 7, 7 and 2.
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        reader.feed(stream.data() + at, std::min(piece, stream.size() - at));
        std::string body;
        FrameReader::Next next;
        // One feed can complete several messages, so the reader is asked until it has no whole
        // body left. Asking once per feed would lose the second body of "two in one read" when the
        // whole stream comes as a single piece.
        while ((next = reader.next(body)) == FrameReader::Next::body)
            out.bodies.push_back(body);
        // Overwritten after each piece, so what remains is the state after the last piece fed. A
        // broken stream stops the feeding there, and the bodies taken before the break are kept.
        out.end = next;
        if (next == FrameReader::Next::broken)
            break;
    }
    return out;
}

struct FramingCase {
    const char *name;
    std::string stream;
    std::vector<std::string> bodies;
    // With more, the stream is valid so far and the reader waits for bytes, even if part of a
    // message is pending; with broken, it was refused.
    FrameReader::Next end;
};

TEST(DebugFraming, StreamsGiveTheSameBodiesHoweverTheyAreCut) {
    using N = FrameReader::Next;
    // Exactly the largest size must pass, while the case that states max_body_bytes + 1 must
    // break; together they fix the bound as inclusive.
    const std::string big(max_body_bytes, 'x');
    const std::vector<FramingCase> cases = {
        {"one message", framed("{\"a\":1}"), {"{\"a\":1}"}, N::more},
        {"two in one read", framed("{}") + framed("[1]"), {"{}", "[1]"}, N::more},
        {"an incomplete second", framed("{}") + "Content-Length: 9\r\n\r\n{\"a\"", {"{}"}, N::more},
        {"extra headers, any case, spaces",
         "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-length:  2 \r\nX-Other: 12\r\n\r\n{}",
         {"{}"},
         N::more},
        {"a repeated equal length", "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", {"{}"}, N::more},
        {"an empty body", "Content-Length: 0\r\n\r\n", {""}, N::more},
        {"a body of the largest size", framed(big), {big}, N::more},
        {"missing Content-Length", "Content-Type: x\r\n\r\n{}", {}, N::broken},
        {"only the empty line", "\r\n\r\n", {}, N::broken},
        {"a length that is not a number", "Content-Length: 1e3\r\n\r\n", {}, N::broken},
        {"a negative length", "Content-Length: -2\r\n\r\n{}", {}, N::broken},
        {"an empty length", "Content-Length:\r\n\r\n{}", {}, N::broken},
        {"a length too large for any integer", "Content-Length: 99999999999999999999999999\r\n\r\n", {}, N::broken},
        {"a body one byte over the bound", "Content-Length: " + std::to_string(max_body_bytes + 1) + "\r\n\r\n", {},
         N::broken},
        {"a line without a colon", "Content-Length: 2\r\nnonsense\r\n\r\n{}", {}, N::broken},
        {"two different lengths", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", {}, N::broken},
        {"a header block past its bound", "X: " + std::string(max_header_bytes, 'h'), {}, N::broken},
        {"a good message, then a broken one", framed("{}") + "Content-Length: x\r\n\r\n", {"{}"}, N::broken},
        {"bare line feeds never end the header", "Content-Length: 2\n\n{}", {}, N::more},
    };
    for (const FramingCase &c : cases) {
        // The first size hands over the whole stream in one feed, 1 cuts between all bytes, even
        // inside a line end, and 7 puts the cuts at shifting places in header and body. The
        // variable is a copy, so changing it below leaves the list alone.
        for (std::size_t piece : {c.stream.size() + 1, std::size_t{1}, std::size_t{7}}) {
            if (piece == 1 && c.stream.size() > 4096)
                piece = 4093; // the largest body byte by byte would only cost time
            Outcome out = read_in_pieces(c.stream, piece);
            EXPECT_EQ(out.bodies, c.bodies) << c.name << ", pieces of " << piece;
            EXPECT_EQ(out.end, c.end) << c.name << ", pieces of " << piece;
        }
    }
}

// The junk has no line end and is exactly max_header_bytes long. That is already broken, because
// the empty line that ends a header could only come past the bound.
TEST(DebugFraming, BrokenStreamHoldsNothingAndStaysBroken) {
    FrameReader reader;
    std::string junk(max_header_bytes, 'j');
    reader.feed(junk.data(), junk.size());
    std::string body;
    EXPECT_EQ(reader.next(body), FrameReader::Next::broken);
    EXPECT_FALSE(reader.error().empty());
    std::string good = framed("{}");
    // A well-formed message cannot revive the reader: after a break there is no known place where
    // the next message starts. The zero count below shows that these bytes are dropped, not
    // collected.
    reader.feed(good.data(), good.size());
    EXPECT_EQ(reader.next(body), FrameReader::Next::broken);
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(DebugFraming, StatedLengthAloneBuffersNothing) {
    // A header that promises the largest body, then a trickle: the reader
    // holds what came, not what was promised.
    FrameReader reader;
    std::string header = "Content-Length: " + std::to_string(max_body_bytes) + "\r\n\r\nab";
    reader.feed(header.data(), header.size());
    std::string body;
    EXPECT_EQ(reader.next(body), FrameReader::Next::more);
    // An upper bound, not an exact count, so the reader may either keep the header or discard it
    // once parsed and hold just the two body bytes.
    EXPECT_LE(reader.buffered(), header.size());
}

struct RequestCase {
    const char *name;
    std::string body;
    // 0 where the body gives no usable integer seq, or is refused before its fields are read, as
    // the deeply nested body with seq 9 is. The command falls back to an empty text in the same
    // way.
    int request_seq;      // in the error response
    const char *command;  // in the error response
    const char *message;  // part of the error response's message
};

TEST(DebugFraming, BodiesThatAreNotRequestsGetAnErrorResponse) {
    // The nested case has max_body_nesting arrays inside the outer object, so it is one level too
    // deep. The unclosed one must be refused for its depth, not as bad JSON, so depth has to be
    // judged before the end of the text is reached.
    const std::vector<RequestCase> cases = {
        {"not JSON", "{\"seq\":3,", 0, "", "not JSON"},
        {"empty", "", 0, "", "not JSON"},
        {"an array", "[{\"seq\":3,\"type\":\"request\",\"command\":\"threads\"}]", 0, "", "not a JSON object"},
        {"a string", "\"hello\"", 0, "", "not a JSON object"},
        {"not a request", "{\"seq\":4,\"type\":\"event\",\"command\":\"threads\"}", 4, "threads", "not a request"},
        {"no type", "{\"seq\":5,\"command\":\"next\"}", 5, "next", "not a request"},
        {"a seq that is text", "{\"seq\":\"6\",\"type\":\"request\",\"command\":\"next\"}", 0, "next", "integer seq"},
        {"a fractional seq", "{\"seq\":6.5,\"type\":\"request\",\"command\":\"next\"}", 0, "next", "integer seq"},
        {"no command", "{\"seq\":7,\"type\":\"request\"}", 7, "", "no command"},
        {"a command that is a number", "{\"seq\":8,\"type\":\"request\",\"command\":8}", 8, "", "no command"},
        {"nested too deeply", "{\"seq\":9,\"type\":\"request\",\"command\":\"x\",\"arguments\":" +
                                  std::string(max_body_nesting, '[') + std::string(max_body_nesting, ']') + "}",
         0, "", "nested deeper"},
        {"100,000 deep", std::string(100000, '[') + std::string(100000, ']'), 0, "", "nested deeper"},
        {"100,000 deep, never closed", "{\"seq\":9,\"arguments\":" + std::string(100000, '{'), 0, "", "nested deeper"},
        {"bad UTF-8 in a string", "{\"seq\":10,\"type\":\"request\",\"command\":\"\xff\xfe\"}", 0, "", "not JSON"},
        {"an overlong UTF-8 encoding", "{\"seq\":11,\"type\":\"request\",\"command\":\"\xc0\xaf\"}", 0, "", "not JSON"},
        {"a UTF-16 surrogate in UTF-8", "{\"seq\":12,\"type\":\"request\",\"command\":\"\xed\xa0\x80\"}", 0, "",
         "not JSON"},
    };
    for (const RequestCase &c : cases) {
        nlohmann::json request, error;
        ASSERT_FALSE(read_request(c.body, request, error)) << c.name;
        EXPECT_EQ(error["type"], "response") << c.name;
        EXPECT_EQ(error["success"], false) << c.name;
        EXPECT_EQ(error["request_seq"], c.request_seq) << c.name;
        EXPECT_EQ(error["command"], c.command) << c.name;
        // Looks for a part of the message only, so its wording may carry further detail.
        EXPECT_NE(error["message"].get<std::string>().find(c.message), std::string::npos)
            << c.name << ": " << error["message"];
        EXPECT_FALSE(error.contains("seq")) << c.name << ": the sender numbers it";
    }
}

TEST(DebugFraming, RequestsPassWhole) {
    // Brackets inside strings do not count as nesting.
    std::string deep_text(200, '[');
    // The brackets go into the JSON text unescaped, which is valid inside a string, so the value
    // must come back unchanged.
    std::string body = "{\"seq\":1,\"type\":\"request\",\"command\":\"evaluate\",\"arguments\":{\"expression\":\"" +
                       deep_text + "\"}}";
    nlohmann::json request, error;
    ASSERT_TRUE(read_request(body, request, error));
    EXPECT_EQ(request["arguments"]["expression"], deep_text);
    EXPECT_EQ(request["seq"], 1);
}

// The json type stores any bytes in a string and by default throws on invalid UTF-8 only when
// dumped, so frame_message has to replace such bytes for script output like this to be sent at
// all.
TEST(DebugFraming, FramedMessagesReadBackAndSurviveBytesThatAreNotUtf8) {
    nlohmann::json event = {{"seq", 12}, {"type", "event"}, {"event", "output"},
                            {"body", {{"output", std::string("caf\xe9 \xff\n")}}}};
    std::string wire = frame_message(event);
    Outcome out = read_in_pieces(wire, 3);
    // Replacing turns one byte into three, so the stated length must be that of the finished text;
    // a length taken earlier would cut the body short.
    ASSERT_EQ(out.bodies.size(), 1u);
    nlohmann::json back = nlohmann::json::parse(out.bodies[0]);
    // \xe9 would open a three-byte sequence, but the space after it does not continue one. Just
    // the bad byte becomes U+FFFD (ef bf bd), and the space survives.
    EXPECT_EQ(back["body"]["output"], "caf\xef\xbf\xbd \xef\xbf\xbd\n");
    EXPECT_EQ(back["seq"], 12);
}

} // namespace
} // namespace mapscript::debug
