// debug_doorway_tests.cpp - connections that have not attached, against the
// bounds they get: answers a poll, messages and bodies in all, the time they
// may wait, and the slots that let the editor in while strangers hold
// others. The doorway's clock is the test's own; work is counted in
// messages received and answered, never in time.
#include "debug/debug_doorway.h"

#include "debug/debug_framing.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace mapscript::debug {
namespace {

using nlohmann::json;

const char *const token = "0123456789abcdef0123456789abcdef";

// One connection as the session sees it: what the client queued, what it
// keeps sending once that is used up, and what came back.
struct Wire {
    enum class Stream { nothing, threads, refused };
    std::deque<json> queued;
    Stream endless = Stream::nothing;
    int received = 0; // receive() calls that handed something over
    std::vector<json> sent;
    std::size_t body_limit = 0;
    bool closed = false;
    int next_seq = 1000;

    void post(const std::string &command, json arguments = json::object()) {
        queued.push_back({{"seq", next_seq++}, {"type", "request"}, {"command", command}, {"arguments", arguments}});
    }
    // The responses to `command` sent so far.
    int answers(const std::string &command) const {
        int n = 0;
        for (const json &m : sent)
            n += m["type"] == "response" && m["command"] == command;
        return n;
    }
    bool attached() const {
        for (const json &m : sent)
            if (m["type"] == "response" && m["command"] == "attach" && m["success"] == true)
                return true;
        return false;
    }
};

class WireTransport final : public Transport {
public:
    explicit WireTransport(std::shared_ptr<Wire> wire) : wire_(std::move(wire)) {}
    ~WireTransport() override { wire_->closed = true; }

    Receive receive(json &message, int) override {
        if (wire_->closed)
            return Receive::closed;
        if (!wire_->queued.empty()) {
            message = std::move(wire_->queued.front());
            wire_->queued.pop_front();
            ++wire_->received;
            return Receive::message;
        }
        switch (wire_->endless) {
        case Wire::Stream::threads:
            ++wire_->received;
            message = {{"seq", wire_->next_seq++}, {"type", "request"}, {"command", "threads"}};
            return Receive::message;
        case Wire::Stream::refused:
            // As the socket transport does: answered as it is read.
            ++wire_->received;
            wire_->sent.push_back({{"type", "response"}, {"success", false}, {"message", "message body is not JSON"}});
            return Receive::refused;
        case Wire::Stream::nothing:
            break;
        }
        return Receive::none;
    }
    bool send(const json &message) override {
        wire_->sent.push_back(message);
        return !wire_->closed;
    }
    void set_body_limit(std::size_t bytes) override { wire_->body_limit = bytes; }

private:
    std::shared_ptr<Wire> wire_;
};

// A doorway on a clock the test moves, and the wires of what it admitted.
class DebugDoorway : public ::testing::Test {
protected:
    std::shared_ptr<Wire> connect(Wire::Stream endless = Wire::Stream::nothing) {
        auto wire = std::make_shared<Wire>();
        wire->endless = endless;
        doorway.admit(std::make_unique<Session>(std::make_unique<WireTransport>(wire), token));
        return wire;
    }

    std::int64_t now_ms = 0;
    Doorway doorway{[this] { return now_ms; }};
};

TEST_F(DebugDoorway, StrangersGetAFewAnswersAPollAndAreClosedBeforeLong) {
    for (Wire::Stream stream : {Wire::Stream::threads, Wire::Stream::refused}) {
        SCOPED_TRACE(stream == Wire::Stream::threads ? "threads requests" : "bodies that are no request");
        std::shared_ptr<Wire> stranger = connect(stream);
        EXPECT_EQ(stranger->body_limit, max_body_before_attach);
        int polls = 0;
        while (!stranger->closed && polls < 100) {
            int before = stranger->received;
            EXPECT_EQ(doorway.serve(), nullptr);
            ++polls;
            EXPECT_LE(stranger->received - before, max_messages_per_serve_unattached) << "poll " << polls;
        }
        EXPECT_TRUE(stranger->closed) << "a stranger that keeps sending is closed";
        EXPECT_LE(stranger->received, max_messages_before_attach + 1) << "one more than it may send, then closed";
        EXPECT_LE(static_cast<int>(stranger->sent.size()), max_messages_before_attach)
            << "never enough answers to fill a connection that is not read";
        for (const json &answer : stranger->sent)
            EXPECT_EQ(answer["message"],
                      stream == Wire::Stream::threads ? "attach with the token first" : "message body is not JSON");
        EXPECT_EQ(doorway.waiting(), 0u);
    }
}

TEST_F(DebugDoorway, AnAttachedClientIsServedABoundedNumberAPoll) {
    std::shared_ptr<Wire> editor = connect(Wire::Stream::threads);
    editor->post("initialize");
    editor->post("attach", {{"token", token}});
    std::unique_ptr<Session> client = doorway.serve();
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->attached());
    EXPECT_EQ(editor->body_limit, max_body_bytes) << "the framing's own bound once attached";
    EXPECT_EQ(editor->received, max_messages_per_serve) << "the requests behind attach at the attached rate";
    EXPECT_EQ(doorway.waiting(), 0u);
    for (int poll = 0; poll < 5; ++poll) {
        int before = editor->answers("threads");
        ASSERT_TRUE(client->serve(0));
        EXPECT_EQ(editor->answers("threads") - before, max_messages_per_serve) << "poll " << poll;
    }
}

TEST_F(DebugDoorway, SilentStrangerIsClosedOnceItsWaitIsOver) {
    std::shared_ptr<Wire> silent = connect();
    now_ms = attach_wait_ms - 1;
    EXPECT_EQ(doorway.serve(), nullptr);
    EXPECT_FALSE(silent->closed);
    EXPECT_EQ(doorway.waiting(), 1u);
    now_ms = attach_wait_ms;
    EXPECT_EQ(doorway.serve(), nullptr);
    EXPECT_TRUE(silent->closed);
    EXPECT_EQ(doorway.waiting(), 0u);

    // An attach that came while the host did not poll is served before the
    // time is looked at.
    std::shared_ptr<Wire> late = connect();
    late->post("initialize");
    late->post("attach", {{"token", token}});
    now_ms += 10 * attach_wait_ms;
    std::unique_ptr<Session> client = doorway.serve();
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(late->attached());
}

TEST_F(DebugDoorway, TheEditorGetsInWhileStrangersHoldEverySlot) {
    std::vector<std::shared_ptr<Wire>> strangers;
    for (std::size_t i = 0; i < max_waiting; ++i)
        strangers.push_back(connect(i % 2 ? Wire::Stream::nothing : Wire::Stream::threads));
    EXPECT_EQ(doorway.serve(), nullptr);
    std::shared_ptr<Wire> editor = connect();
    EXPECT_TRUE(strangers.front()->closed) << "the one that waited longest makes room";
    EXPECT_EQ(doorway.waiting(), max_waiting);

    // Strangers keep coming, one a poll as the server accepts them; the
    // editor's initialize and attach arrive a poll apart.
    editor->post("initialize");
    std::unique_ptr<Session> client;
    for (int poll = 0; poll < 2; ++poll) {
        strangers.push_back(connect());
        now_ms += 16;
        client = doorway.serve();
        if (client)
            break;
        editor->post("attach", {{"token", token}});
    }
    ASSERT_NE(client, nullptr) << "the editor attached";
    EXPECT_TRUE(editor->attached());
    EXPECT_EQ(doorway.waiting(), 0u);
    for (const std::shared_ptr<Wire> &stranger : strangers)
        EXPECT_TRUE(stranger->closed) << "the others are closed once one attached";
}

TEST_F(DebugDoorway, AWrongTokenClosesOnlyItsOwnConnection) {
    std::shared_ptr<Wire> guesser = connect();
    std::shared_ptr<Wire> editor = connect();
    guesser->post("attach", {{"token", "guess"}});
    editor->post("initialize");
    EXPECT_EQ(doorway.serve(), nullptr);
    EXPECT_TRUE(guesser->closed);
    EXPECT_FALSE(editor->closed);
    editor->post("attach", {{"token", token}});
    EXPECT_NE(doorway.serve(), nullptr);
}

} // namespace
} // namespace mapscript::debug
