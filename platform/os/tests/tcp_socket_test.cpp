// tcp_socket_test.cpp - the loopback sockets' port handling and waits, and
// the random source.
#include "os/random_bytes.h"
#include "os/tcp_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

// accept() never blocks: polls it until a connection shows or ~5 s pass.
os::TcpSocket accept_within(os::TcpSocket listener) {
    for (int tries = 0; tries < 500; ++tries) {
        os::TcpSocket accepted = os::tcp_accept(listener);
        if (accepted != os::tcp_none)
            return accepted;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return os::tcp_none;
}

TEST(TcpSocket, PortsAreTakenOnceAndFreeAgainAfterARestart) {
    std::string error;
    os::TcpSocket listener = os::tcp_listen_loopback(0, error);
    ASSERT_NE(listener, os::tcp_none) << error;
    std::uint16_t port = os::tcp_local_port(listener);
    ASSERT_NE(port, 0);
    EXPECT_EQ(os::tcp_accept(listener), os::tcp_none) << "nobody waiting: answers at once";

    std::string taken;
    EXPECT_EQ(os::tcp_listen_loopback(port, taken), os::tcp_none) << "a second server on the same port";
    EXPECT_FALSE(taken.empty());

    // A connection that the server ends first leaves its port lingering;
    // the server started again must still bind it.
    os::TcpSocket client = os::tcp_connect_loopback(port, error);
    ASSERT_NE(client, os::tcp_none) << error;
    os::TcpSocket served = accept_within(listener);
    ASSERT_NE(served, os::tcp_none);
    ASSERT_TRUE(os::tcp_write_all(served, "hi", 2, 1000));
    char got[4] = {};
    EXPECT_EQ(os::tcp_read(client, got, sizeof got, 5000), 2);
    EXPECT_EQ(os::tcp_read(client, got, sizeof got, 0), 0) << "nothing more: answers at once";
    os::tcp_close(served);
    os::tcp_close(listener);
    EXPECT_EQ(os::tcp_read(client, got, sizeof got, 5000), -1) << "the server is gone";
    os::tcp_close(client);

    os::TcpSocket again = os::tcp_listen_loopback(port, error);
    EXPECT_NE(again, os::tcp_none) << error;
    os::tcp_close(again);
}

TEST(TcpSocket, OnlyTheLoopbackAddressIsBound) {
    // Read back from the sockets: what was bound, not what was asked for.
    std::string error;
    os::TcpSocket listener = os::tcp_listen_loopback(0, error);
    ASSERT_NE(listener, os::tcp_none) << error;
    EXPECT_EQ(os::tcp_local_address(listener), "127.0.0.1");
    os::TcpSocket client = os::tcp_connect_loopback(os::tcp_local_port(listener), error);
    ASSERT_NE(client, os::tcp_none) << error;
    os::TcpSocket served = accept_within(listener);
    ASSERT_NE(served, os::tcp_none);
    EXPECT_EQ(os::tcp_local_address(served), "127.0.0.1");
    EXPECT_EQ(os::tcp_local_address(client), "127.0.0.1");
    os::tcp_close(served);
    os::tcp_close(client);
    os::tcp_close(listener);
    EXPECT_EQ(os::tcp_local_address(os::tcp_none), "") << "no socket: no address";
}

TEST(TcpSocket, ConnectingToNoServerFails) {
    std::string error;
    os::TcpSocket listener = os::tcp_listen_loopback(0, error);
    ASSERT_NE(listener, os::tcp_none) << error;
    std::uint16_t port = os::tcp_local_port(listener);
    os::tcp_close(listener);
    EXPECT_EQ(os::tcp_connect_loopback(port, error), os::tcp_none);
    EXPECT_FALSE(error.empty());
}

TEST(RandomBytes, FillsEveryByteAnew) {
    // 32 bytes all zero, or two draws alike, would be a broken source (or a
    // call that filled nothing): odds 2^-256.
    unsigned char first[300] = {}, second[300] = {};
    ASSERT_TRUE(os::random_bytes(first, sizeof first)); // past getrandom's 256-byte whole-read guarantee
    ASSERT_TRUE(os::random_bytes(second, sizeof second));
    unsigned char zero[32] = {};
    EXPECT_NE(std::memcmp(first + sizeof first - 32, zero, 32), 0);
    EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
}

} // namespace
