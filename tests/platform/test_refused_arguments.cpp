// The platform classes' calls given a null object, or a socket not held the
// way it must be: a clear error where the mistake is, nothing changed or
// opened, never a crash later.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_vector_2d.h"
#include "engine/platform/gx_event.h"
#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_network_subsystem.h"
#include "engine/platform/gx_socket_address.h"
#include "engine/platform/gx_socket_tcp.h"
#include "engine/platform/gx_socket_udp.h"
#include "tests/platform/socket_fixture.h"
#include "tests/support/refused_call.h"

using namespace gxnet_test;

namespace {

class RefusedArguments : public socket_fixture {};

// Each refused call is made on an object whose state is read afterwards, so the test checks that
// the call throws at once and that it left no trace.
TEST_F(RefusedArguments, NullObjectsAndUnsharedSocketsAreRefusedWhereTheyAreGiven) {
    GX_SOCKETS& registry = network_subsystem().sockets();
    SDL_Event record{};
    record.type = SDL_MOUSEBUTTONDOWN;
    // Placed at (5, 7), so the check of x == 5 after the loop shows that the refused
    // set_proportional_position(nullptr) kept the event's own position.
    record.button.x = 5;
    record.button.y = 7;
    GX_MOUSEBUTTON_EVENT click(record);
    GX_UDP_PACKET packet;
    // Sockets and an address made without a shared_ptr.
    GX_TCP_SERVER_SOCKET bare_server;
    GX_UDP_SOCKET bare_udp;
    GX_TCP_CLIENT_SOCKET bare_client;
    GX_INET_SOCKET_ADDRESS bare_address(80);
    // The refused open, connect and add_tcp_server calls all name this port, and the closing open
    // on it shows that none of them kept it bound.
    const Uint16 port = free_port();
    // Baseline for the check after the loop: a refused call that still opened a socket would leave
    // the count one higher.
    const int fds = count_fds();
    struct refused_call {
        const char* section;
        std::function<void()> call;
    };
    // The three packet-size cases use a socket made by make_shared, so their refusal comes from
    // the size alone, not from how the socket is held.
    const std::vector<refused_call> calls = {
        {"GX_SOCKETS.add_tcp_server: no listener", [&] { registry.add_tcp_server(port, nullptr); }},
        {"GX_SOCKETS.add_waiting_socket: no socket", [&] { registry.add_waiting_socket(nullptr); }},
        {"GX_UDP_PACKET.set_address: no address", [&] { packet.set_address(nullptr); }},
        {"GX_MOUSE_EVENT.set_proportional_position: no vector", [&] { click.set_proportional_position(nullptr); }},
        {"GX_EVENT_CHANNEL.subscribe: no callback", [&] { loop.mouse_button_down_event.subscribe(nullptr); }},
        {"GX_TCP_SERVER_SOCKET.open: the socket is not held by a shared_ptr", [&] { bare_server.open(port); }},
        {"GX_UDP_SOCKET.open: the socket is not held by a shared_ptr", [&] { bare_udp.open(0); }},
        {"GX_UDP_SOCKET.open: packet size 0", [] { std::make_shared<GX_UDP_SOCKET>()->open(0, 0); }},
        {"GX_UDP_SOCKET.open: packet size -5", [] { std::make_shared<GX_UDP_SOCKET>()->open(0, -5); }},
        {"GX_UDP_SOCKET.open: packet size 65508", [] { std::make_shared<GX_UDP_SOCKET>()->open(0, 65508); }},
        {"GX_TCP_CLIENT_SOCKET.connect: the socket is not held by a shared_ptr",
         [&] { bare_client.connect("127.0.0.1", port); }},
        {"GX_INET_ADDRESS.resolve_async: the address is not held by a shared_ptr",
         [&] { bare_address.resolve_async("localhost", 80); }},
    };
    // The section text serves as the trace name and also as the text the error message must
    // contain, so each section is the expected wording of its error.
    for (const refused_call& c : calls) gx_test::expect_refused(c.section, c.call, c.section);
    // Nothing was opened, registered or changed.
    EXPECT_EQ(count_fds(), fds);
    EXPECT_EQ(registry.tcp_servers().count(port), 0u);
    EXPECT_TRUE(registry.waiting_sockets().empty());
    EXPECT_FALSE(bare_server.is_open());
    EXPECT_FALSE(bare_udp.is_open());
    EXPECT_FALSE(bare_client.is_trying_to_connect());
    EXPECT_EQ(packet.address(), nullptr);
    // Asserted rather than expected, so a null position ends the test before the next line reads
    // through it.
    ASSERT_NE(click.proportional_position(), nullptr);
    EXPECT_EQ(click.proportional_position()->x(), 5);
    EXPECT_EQ(loop.mouse_button_down_event.subscription_count(), 0u);
    // The port is still free: a listener held properly opens it.
    server = std::make_shared<GX_TCP_SERVER_SOCKET>();
    server->open(port);
    EXPECT_TRUE(server->is_open());
}

}  // namespace
