// dap_reader_fuzzer.cpp - the debugger's message reader on any bytes: the
// same bodies however the stream is cut, within its bounds, and every body
// either a well-formed request or an error response that frames and reads
// back.
//
// Input: one byte giving the size of the pieces the stream is fed in
// (0: all at once), then the stream.
#include "debug/debug_framing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using mapscript::debug::FrameReader;

namespace {

struct Read {
    std::vector<std::string> bodies;
    FrameReader::Next end = FrameReader::Next::more;
};

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

Read read_stream(const std::string &stream, std::size_t piece) {
    FrameReader reader;
    Read out;
    for (std::size_t at = 0; at < stream.size() && out.end != FrameReader::Next::broken; at += piece) {
        std::size_t size = stream.size() - at < piece ? stream.size() - at : piece;
        reader.feed(stream.data() + at, size);
        std::string body;
        while ((out.end = reader.next(body)) == FrameReader::Next::body) {
            check(body.size() <= mapscript::debug::max_body_bytes, "body past its bound");
            out.bodies.push_back(body);
        }
        // All it holds is one unfinished header block and body, and the
        // last piece.
        check(reader.buffered() <= mapscript::debug::max_header_bytes + mapscript::debug::max_body_bytes + piece,
              "reader holds more than one message");
        if (out.end == FrameReader::Next::broken)
            check(!reader.error().empty() && reader.buffered() == 0, "broken without a reason, or still holding");
    }
    return out;
}

void check_request(const std::string &body) {
    nlohmann::json request, error;
    if (mapscript::debug::read_request(body, request, error)) {
        check(request.is_object() && request["type"] == "request" && request["seq"].is_number_integer() &&
                  request["command"].is_string(),
              "a request that is not well formed passed");
        return;
    }
    check(error.is_object() && error["type"] == "response" && error["success"] == false &&
              error["request_seq"].is_number_integer() && error["command"].is_string() &&
              error["message"].is_string(),
          "an error response that is not well formed");
    // The answer reads back as sent, whatever bytes the command held.
    FrameReader back;
    std::string wire = mapscript::debug::frame_message(error);
    back.feed(wire.data(), wire.size());
    std::string echoed;
    check(back.next(echoed) == FrameReader::Next::body, "the error response does not frame");
    nlohmann::json parsed = nlohmann::json::parse(echoed, nullptr, false);
    check(!parsed.is_discarded() && parsed["request_seq"] == error["request_seq"], "the error response reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    std::size_t piece = data[0] == 0 ? size : data[0];
    std::string stream(reinterpret_cast<const char *>(data + 1), size - 1);
    Read whole = read_stream(stream, stream.size() + 1);
    Read pieces = read_stream(stream, piece);
    check(whole.bodies == pieces.bodies && whole.end == pieces.end, "pieces read differently from the whole");
    for (const std::string &body : whole.bodies)
        check_request(body);
    return 0;
}
