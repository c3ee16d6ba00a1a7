// debug_socket_tests.cpp - the listener and the socket transport against the
// tests' own client over real loopback connections: messages both ways,
// bad input answered or cut off, a vanished client seen as closed.
//
// Every wait is bounded; none of the checks depends on how long anything
// took.
#include "debug/debug_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "dap_client.h"

namespace mapscript::debug {
namespace {

using dap_test::DapClient;
using nlohmann::json;

constexpr int wait_ms = dap_test::default_wait_ms;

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

} // namespace
} // namespace mapscript::debug
