// The echo server example runs in this process (the build renames its main)
// while plain POSIX clients on another thread talk to it over loopback. Each
// client must get back exactly its own bytes, whatever their values and
// however many reads they take, also after another client has left; a quit
// event then ends the program with status 0.
#include <SDL/SDL.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "tests/platform/test_gxnet_support.h"
#include "tests/support/run_until.h"

int echo_server_main(int argc, char** argv);

namespace {

using gxnet_test::free_port;

// A blocking loopback client that gives up after the tests' patience at every step.
class echo_client {
public:
    explicit echo_client(uint16_t port) {
        // The server may not listen yet.
        const auto deadline = std::chrono::steady_clock::now() + gx_test::patience;
        while (std::chrono::steady_clock::now() < deadline) {
            fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(port);
            if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
            close();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        timeval timeout{gx_test::patience_ms / 1000, 0};
        if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~echo_client() { close(); }
    echo_client(const echo_client&) = delete;
    echo_client& operator=(const echo_client&) = delete;

    bool connected() const { return fd_ >= 0; }
    void send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    // What comes back until `count` bytes are in, the peer closes or 5 s pass.
    std::string receive(size_t count) {
        std::string bytes;
        char buffer[4096];
        while (bytes.size() < count) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

TEST(EchoServerExample, EachClientGetsItsOwnBytesBackAndAQuitEndsIt) {
    const uint16_t port = free_port();
    // Every byte value, zeros included, and more than the socket classes'
    // 1024-byte chunks.
    std::string first(5000, '\0');
    for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<char>(i * 7 % 256);
    const std::string second = "the second client";
    const std::string later = "after the first one left";

    struct outcome {
        bool connected = false;
        std::string first, second, later;
    } seen;
    std::thread clients([&] {
        {
            echo_client a(port);
            echo_client b(port);
            seen.connected = a.connected() && b.connected();
            if (seen.connected) {
                a.send(first);
                b.send(second);
                seen.first = a.receive(first.size());
                seen.second = b.receive(second.size());
                a.close();
                b.send(later);
                seen.later = b.receive(later.size());
            }
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        gx_eq_push(&quit);
    });

    std::string port_text = std::to_string(port);
    char name[] = "echo_server";
    std::vector<char*> argv{name, port_text.data(), nullptr};
    const int status = echo_server_main(2, argv.data());
    clients.join();

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(seen.connected);
    EXPECT_EQ(seen.first, first);
    EXPECT_EQ(seen.second, second);
    EXPECT_EQ(seen.later, later);
}

}  // namespace
