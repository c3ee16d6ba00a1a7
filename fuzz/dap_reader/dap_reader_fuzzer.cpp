// dap_reader_fuzzer.cpp - the debugger's message reader on any bytes: the
// same bodies however the stream is cut, within its bounds, and every body
// either a well-formed request or an error response that frames and reads
// back. Then the same stream dealt out to several connections at once, as
// strangers and an editor would send it: the doorway, the sessions and the
// socket transport (over socket pairs) serve them poll by poll, and what
// each connection gets a poll and before attach stays within the bounds,
// the doorway never holds more than its slots nor a connection past its
// time, and everything the server sends reads back as framed JSON.
//
// Input: one byte giving the size of the pieces the stream is fed in
// (0: all at once; for the connections also their number, 1 + byte % 6,
// and each piece's first byte moves the doorway's clock by that many tens
// of milliseconds), then the stream. Requests may attach with the token
// "fuzz-token".
#include "debug/debug_doorway.h"
#include "debug/debug_framing.h"
#include "debug/debug_socket_transport.h"
#include "os/tcp_socket.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

namespace debug = mapscript::debug;

const char *const fuzz_token = "fuzz-token";

// The client's end of one connection: what it still has to send, and what
// came back.
struct Peer {
    os::TcpSocket socket = os::tcp_none;
    std::vector<std::string> pieces;
    std::size_t next_piece = 0;
    FrameReader reader{64 * debug::max_body_bytes};
    bool attached = false;
    int answers_before_attach = 0;
    bool gone = false; // the server closed its end
};

// Reads what the server sent since the last poll: the answers counted,
// every body JSON. Returns the responses among them.
int drain(Peer &peer) {
    char buffer[16 * 1024];
    int responses = 0;
    for (;;) {
        std::ptrdiff_t got = os::tcp_read(peer.socket, buffer, sizeof buffer, 0);
        if (got < 0)
            peer.gone = true;
        if (got <= 0)
            break;
        peer.reader.feed(buffer, static_cast<std::size_t>(got));
    }
    std::string body;
    FrameReader::Next next;
    while ((next = peer.reader.next(body)) == FrameReader::Next::body) {
        nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
        check(message.is_object(), "the server sent a body that is not a JSON object");
        if (message["type"] == "response") {
            ++responses;
            if (message["command"] == "attach" && message["success"] == true)
                peer.attached = true;
            else if (!peer.attached)
                ++peer.answers_before_attach;
        }
    }
    check(next != FrameReader::Next::broken, "the server sent a frame that does not read back");
    return responses;
}

// The stream dealt out to connections a piece at a time: one connection
// opened a poll, as the server accepts them, each poll's piece sent on the
// next connection still open, then the doorway and any attached session
// served and their answers counted.
void drive_connections(const std::string &stream, std::size_t piece, unsigned connections) {
    std::vector<Peer> peers(connections);
    std::size_t dealt = 0;
    for (std::size_t at = 0; at < stream.size(); at += piece, ++dealt)
        peers[dealt % connections].pieces.push_back(stream.substr(at, piece));
    std::int64_t now_ms = 0;
    debug::Doorway doorway([&now_ms] { return now_ms; });
    std::unique_ptr<debug::Session> client;
    std::vector<std::int64_t> opened_ms(connections, 0);
    std::size_t opened = 0;
    for (std::size_t poll = 0; poll < dealt + connections + 4; ++poll) {
        if (opened < connections) {
            int ends[2];
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
                break;
            peers[opened].socket = ends[0];
            opened_ms[opened] = now_ms;
            auto session = std::make_unique<debug::Session>(std::make_unique<debug::SocketTransport>(ends[1]),
                                                            fuzz_token);
            if (client)
                session.reset(); // as the server does: one client at a time
            else
                doorway.admit(std::move(session));
            ++opened;
        }
        for (std::size_t i = 0; i < opened; ++i) {
            Peer &peer = peers[(poll + i) % opened];
            if (peer.gone || peer.next_piece >= peer.pieces.size())
                continue;
            const std::string &bytes = peer.pieces[peer.next_piece++];
            now_ms += static_cast<unsigned char>(bytes[0]) * 10;
            if (!os::tcp_write_all(peer.socket, bytes.data(), bytes.size(), 0))
                peer.gone = true;
            break;
        }
        check(doorway.waiting() <= debug::max_waiting, "more connections wait than there are slots");
        if (std::unique_ptr<debug::Session> attached = doorway.serve())
            client = std::move(attached);
        else if (client && !client->serve(0))
            client.reset();
        for (std::size_t i = 0; i < opened; ++i) {
            Peer &peer = peers[i];
            int responses = drain(peer);
            check(responses <= (peer.attached ? debug::max_messages_per_serve
                                              : debug::max_messages_per_serve_unattached),
                  "a connection got more answers in one poll than its bound");
            check(peer.answers_before_attach <= debug::max_messages_before_attach,
                  "a connection got more answers before attach than its bound");
        }
        // Those past their time are closed by now, unless they attached.
        for (std::size_t i = 0; i < opened; ++i)
            if (!peers[i].attached && now_ms - opened_ms[i] > debug::attach_wait_ms) {
                drain(peers[i]);
                char byte;
                check(peers[i].gone || os::tcp_read(peers[i].socket, &byte, 1, 0) < 0,
                      "a connection that did not attach stays open past its time");
                peers[i].gone = true;
            }
    }
    client.reset();
    doorway.clear();
    for (Peer &peer : peers)
        os::tcp_close(peer.socket);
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
    drive_connections(stream, piece, 1u + data[0] % 6u);
    return 0;
}
