// debug_socket_tests.cpp - the listener and the socket transport against the
// tests' own client over real loopback connections: messages both ways,
// bad input answered or cut off, a vanished client seen as closed.
//
// Every wait is bounded; none of the checks depends on how long anything
// took.
#include "debug/debug_listener.h"

#include "debug/debug_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dap_client.h"

namespace mapscript::debug {
namespace {

using dap_test::DapClient;
using nlohmann::json;

constexpr int wait_ms = dap_test::default_wait_ms;

std::string framed(const std::string &body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body; }

// A listener on a free port and one client connected to it, accepted.
class DebugSocket : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        listener = debug_listener_open(0, error);
        ASSERT_TRUE(listener) << error;
        ASSERT_NE(listener->port(), 0);
        EXPECT_EQ(listener->accept(), nullptr) << "nobody has connected yet";
        ASSERT_TRUE(client.connect(listener->port(), error)) << error;
        server = accept_within(wait_ms);
        ASSERT_TRUE(server);
        server->set_numbering([this] { return next_seq++; });
    }

    // accept() never blocks: polls it as a host's frames would.
    std::unique_ptr<Transport> accept_within(int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (auto accepted = listener->accept())
                return accepted;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr;
    }

    // The next message the server receives, with its wait.
    Receive receive(json &message) { return server->receive(message, wait_ms); }

    std::unique_ptr<Listener> listener;
    std::unique_ptr<Transport> server;
    DapClient client;
    std::int64_t next_seq = 100;
};

TEST_F(DebugSocket, MessagesTravelBothWays) {
    std::int64_t seq = client.send_request("initialize", {{"adapterID", "test"}});
    json request;
    ASSERT_EQ(receive(request), Receive::message);
    EXPECT_EQ(request["command"], "initialize");
    EXPECT_EQ(request["seq"], seq);
    EXPECT_EQ(request["arguments"]["adapterID"], "test");

    json nothing;
    EXPECT_EQ(server->receive(nothing, 0), Receive::none) << "a poll between frames finds nothing and returns";

    ASSERT_TRUE(server->send({{"seq", 1}, {"type", "event"}, {"event", "initialized"}}));
    ASSERT_TRUE(server->send({{"seq", 2}, {"type", "response"}, {"request_seq", seq}, {"success", true},
                              {"command", "initialize"}, {"body", {{"supportsConfigurationDoneRequest", true}}}}));
    json response = client.wait_response_to(seq);
    ASSERT_TRUE(response.is_object());
    EXPECT_EQ(response["body"]["supportsConfigurationDoneRequest"], true);
    EXPECT_EQ(client.wait_event("initialized")["seq"], 1) << "the event that came before the response is kept";
    EXPECT_TRUE(client.wait_event("initialized", 0).is_null()) << "and handed out once";
}

TEST_F(DebugSocket, RequestsSentTogetherArriveOneByOne) {
    std::string two = frame_message({{"seq", 1}, {"type", "request"}, {"command", "threads"}}) +
                      frame_message({{"seq", 2}, {"type", "request"}, {"command", "next"}});
    // The second one's last byte comes later.
    ASSERT_TRUE(client.send_raw(two.substr(0, two.size() - 1)));
    json first, second;
    ASSERT_EQ(receive(first), Receive::message);
    EXPECT_EQ(first["command"], "threads");
    EXPECT_EQ(server->receive(second, 0), Receive::none);
    ASSERT_TRUE(client.send_raw(two.substr(two.size() - 1)));
    ASSERT_EQ(receive(second), Receive::message);
    EXPECT_EQ(second["command"], "next");
}

TEST_F(DebugSocket, BodiesThatAreNotRequestsAreAnsweredAndReadingGoesOn) {
    ASSERT_TRUE(client.send_raw("Content-Length: 9\r\n\r\nnot json!"));
    ASSERT_TRUE(client.send_raw(frame_message(json::array({1, 2}))));
    ASSERT_TRUE(client.send_raw(frame_message({{"seq", 7}, {"type", "request"}})));
    ASSERT_TRUE(client.send_raw(frame_message({{"seq", 8}, {"type", "request"}, {"command", "threads"}})));
    json request;
    for (int bad = 0; bad < 3; ++bad)
        ASSERT_EQ(receive(request), Receive::refused) << "each bad body is one receive, answered";
    ASSERT_EQ(receive(request), Receive::message) << "the good request after three bad ones";
    EXPECT_EQ(request["seq"], 8);

    json not_json = client.wait_response();
    json array = client.wait_response();
    json no_command = client.wait_response();
    ASSERT_TRUE(not_json.is_object() && array.is_object() && no_command.is_object());
    EXPECT_EQ(not_json["success"], false);
    EXPECT_EQ(not_json["request_seq"], 0);
    EXPECT_EQ(array["message"], "message body is not a JSON object");
    EXPECT_EQ(no_command["request_seq"], 7);
    // Numbered by the session's counter, in the order they went out.
    EXPECT_EQ(not_json["seq"], 100);
    EXPECT_EQ(array["seq"], 101);
    EXPECT_EQ(no_command["seq"], 102);
}

TEST_F(DebugSocket, UnreadableHeadersCloseTheConnection) {
    for (std::string bad : {std::string("Content-Length: twelve\r\n\r\n{}"),
                            "Content-Length: " + std::to_string(max_body_bytes + 1) + "\r\n\r\n",
                            std::string(max_header_bytes, 'x')}) {
        SCOPED_TRACE(bad.substr(0, 40));
        ASSERT_TRUE(client.send_raw(bad));
        json message;
        EXPECT_EQ(receive(message), Receive::closed);
        EXPECT_EQ(server->receive(message, 0), Receive::closed) << "and stays closed";
        EXPECT_FALSE(server->send({{"type", "event"}, {"event", "output"}}));
        EXPECT_TRUE(client.wait_closed());
        // A new client may connect after the last was cut off.
        std::string error;
        ASSERT_TRUE(client.connect(listener->port(), error)) << error;
        server = accept_within(wait_ms);
        ASSERT_TRUE(server);
    }
}

TEST_F(DebugSocket, VanishedClientIsSeenAsClosed) {
    // Half a message, then the client is gone: the server waiting inside a
    // paused script must not wait on.
    ASSERT_TRUE(client.send_raw("Content-Length: 50\r\n\r\n{\"seq\":"));
    client.close();
    json message;
    EXPECT_EQ(receive(message), Receive::closed);
    EXPECT_FALSE(server->send({{"type", "event"}, {"event", "stopped"}}));
}

TEST_F(DebugSocket, MessagesBeforeTheCloseAreStillDelivered) {
    ASSERT_TRUE(client.send_raw(frame_message({{"seq", 1}, {"type", "request"}, {"command", "disconnect"}})));
    client.close();
    json message;
    ASSERT_EQ(receive(message), Receive::message);
    EXPECT_EQ(message["command"], "disconnect");
    EXPECT_EQ(receive(message), Receive::closed);
}

TEST_F(DebugSocket, ClientSeesTheServerGo) {
    server.reset();
    EXPECT_TRUE(client.wait_closed());
    EXPECT_TRUE(client.request("threads", json::object(), 0).is_null());
}

TEST_F(DebugSocket, LargeMessagesPassWhole) {
    // Larger than the socket's buffers: the server's send waits for the
    // client to read, so it sends from a thread of its own.
    std::string output(3 * 1024 * 1024, 'o');
    bool sent = false;
    std::thread sender([&] {
        sent = server->send({{"seq", 1}, {"type", "event"}, {"event", "output"}, {"body", {{"output", output}}}});
    });
    json event = client.wait_event("output");
    sender.join();
    EXPECT_TRUE(sent);
    ASSERT_TRUE(event.is_object());
    EXPECT_EQ(event["body"]["output"].get<std::string>().size(), output.size());

    std::string expression(max_body_bytes - 200, 'e');
    std::int64_t seq = client.send_request("evaluate", {{"expression", expression}});
    json request;
    ASSERT_EQ(receive(request), Receive::message);
    EXPECT_EQ(request["seq"], seq);
    EXPECT_EQ(request["arguments"]["expression"], expression);
}

TEST_F(DebugSocket, ListensOnTheLoopbackAddressOnly) {
    // Read back from the socket: no other address of this machine leads to
    // the port.
    EXPECT_EQ(listener->address(), "127.0.0.1");
}

// Bad bodies through a real connection, as a client that has not attached
// (the session's bound on bodies) or one that has: answered, and reading
// goes on, or the connection is cut off.
TEST_F(DebugSocket, BadBodiesAreAnsweredOrCutOff) {
    const std::string deep = "{\"seq\":1,\"type\":\"request\",\"command\":\"threads\",\"arguments\":" +
                             std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string big_token =
        "{\"seq\":1,\"type\":\"request\",\"command\":\"attach\",\"arguments\":{\"token\":\"" +
        std::string(max_body_before_attach, 't') + "\"}}";
    struct Case {
        const char *name;
        std::string wire;
        std::size_t body_limit;
        Receive first;
        const char *message; // part of the error response's message (refused)
    };
    const std::vector<Case> cases = {
        {"100,000-deep JSON", framed(deep), max_body_bytes, Receive::refused, "nested deeper"},
        {"bad UTF-8 in a string", framed("{\"seq\":1,\"type\":\"request\",\"command\":\"thr\xff\xfe\"}"),
         max_body_bytes, Receive::refused, "not JSON"},
        {"a cut UTF-8 sequence", framed("{\"seq\":1,\"type\":\"request\",\"command\":\"\xe2\x82\"}"), max_body_bytes,
         Receive::refused, "not JSON"},
        {"an oversized token before attach", framed(big_token), max_body_before_attach, Receive::closed, nullptr},
        {"100,000-deep JSON before attach", framed(deep), max_body_before_attach, Receive::closed, nullptr},
        {"a negative length", "Content-Length: -1\r\n\r\n", max_body_bytes, Receive::closed, nullptr},
        {"a length past 64 bits", "Content-Length: 18446744073709551616\r\n\r\n", max_body_bytes, Receive::closed,
         nullptr},
        {"a length with a sign", "Content-Length: +2\r\n\r\n{}", max_body_bytes, Receive::closed, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->set_body_limit(c.body_limit);
        ASSERT_TRUE(client.send_raw(c.wire));
        json message;
        ASSERT_EQ(receive(message), c.first);
        if (c.first == Receive::refused) {
            json answer = client.wait_response();
            ASSERT_TRUE(answer.is_object());
            EXPECT_NE(answer["message"].get<std::string>().find(c.message), std::string::npos) << answer["message"];
            std::int64_t seq = client.send_request("threads");
            ASSERT_EQ(receive(message), Receive::message) << "reading goes on";
            EXPECT_EQ(message["seq"], seq);
            continue;
        }
        EXPECT_TRUE(client.wait_closed());
        std::string error;
        ASSERT_TRUE(client.connect(listener->port(), error)) << error;
        server = accept_within(wait_ms);
        ASSERT_TRUE(server);
    }
}

// Three hundred connections open at once, each sending something else:
// every one is read within its bounds and sees its client go.
TEST_F(DebugSocket, ThreeHundredConnectionsAtOnce) {
    constexpr int count = 300;
    std::vector<std::unique_ptr<DapClient>> clients;
    std::vector<std::unique_ptr<Transport>> servers;
    for (int i = 0; i < count; ++i) {
        std::string error;
        clients.push_back(std::make_unique<DapClient>());
        ASSERT_TRUE(clients.back()->connect(listener->port(), error)) << i << ": " << error;
        servers.push_back(accept_within(wait_ms));
        ASSERT_TRUE(servers.back()) << i;
    }
    // A request, half a message, a header line without a colon.
    for (int i = 0; i < count; ++i)
        if (i % 3 == 0)
            clients[i]->send_request("threads");
        else
            ASSERT_TRUE(clients[i]->send_raw(i % 3 == 1 ? "Content-Length: 9\r\n\r\n{\"a\"" : "no colon\r\n\r\n"));
    for (int i = 0; i < count; ++i) {
        json message;
        if (i % 3 == 0)
            EXPECT_EQ(servers[i]->receive(message, wait_ms), Receive::message) << i;
        else if (i % 3 == 2)
            EXPECT_EQ(servers[i]->receive(message, wait_ms), Receive::closed) << i;
        else
            EXPECT_NE(servers[i]->receive(message, 0), Receive::message) << i << ": half a message is none yet";
    }
    clients.clear();
    for (int i = 0; i < count; ++i) {
        json message;
        EXPECT_EQ(servers[i]->receive(message, wait_ms), Receive::closed) << i;
    }
}

} // namespace
} // namespace mapscript::debug
