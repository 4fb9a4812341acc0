// Addresses, byte order and UDP packets of the socket classes.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/gx_socket_address.h"
#include "engine/platform/gx_socket_udp.h"

namespace {

TEST(socket_byte_order, ValuesComeOutBigEndian) {
    struct row {
        uint32_t value, expected;
    };
    for (row r : {row{1, 16777216u}, row{0, 0}, row{0x7f000001u, 0x0100007fu}, row{0xffffffffu, 0xffffffffu}}) {
        EXPECT_EQ(GX_NETWORK_HELPER_FUNCTIONS::to_network_order_32(r.value), r.expected) << r.value;
    }
    // 80 is 0x0050, which swaps to 0x5000, or 20480.
    EXPECT_EQ(GX_NETWORK_HELPER_FUNCTIONS::to_network_order_16(80), 20480);
    EXPECT_EQ(GX_NETWORK_HELPER_FUNCTIONS::to_network_order_16(0x1234), 0x3412);
}

TEST(socket_address, MadeAddressesHoldTheirRecordInNetworkOrder) {
    // A default address has host 0, port 0 and the hostname "localhost".
    GX_INET_ADDRESS any;
    EXPECT_EQ(any.ip_address_struct().host, 0u);
    EXPECT_EQ(any.ip_address_struct().port, 0);
    EXPECT_EQ(any.hostname(), "localhost");

    // Port 80 is stored swapped, as 20480, while out() prints it in host order.
    GX_INET_SOCKET_ADDRESS web(80);
    EXPECT_EQ(web.ip_address_struct().host, 0u);
    EXPECT_EQ(web.ip_address_struct().port, 20480);
    EXPECT_EQ(web.out(), "0.0.0.0:80");
}

TEST(socket_address, MadeFromARecordCopiesItAsStoredAndCanStillPublish) {
    IPaddress record;
    record.host = 0x0100007f;  // 127.0.0.1 as stored
    record.port = 20480;
    auto address = GX_INET_SOCKET_ADDRESS::make_from_ip_address_struct(record);
    EXPECT_EQ(address->hostname(), "");
    EXPECT_EQ(address->ip_address_struct().host, 0x0100007fu);
    EXPECT_EQ(address->ip_address_struct().port, 20480);
    EXPECT_NE(&address->ip_address_struct(), &record);
    EXPECT_EQ(address->out(), "127.0.0.1:80");
    int published = 0;
    address->resolve_finished_event().subscribe([&] { ++published; });
    address->resolve_finished_event().publish();
    EXPECT_EQ(published, 1);
}

TEST(udp_packet, DataIsBinarySafeAndTheRecordPointsAtTheCopy) {
    GX_UDP_PACKET packet;
    EXPECT_EQ(packet.udp_packet_struct().channel, -1);
    EXPECT_EQ(packet.udp_packet_struct().len, 0);
    // Four bytes with zeros inside check that set_data keeps the full length rather than stopping
    // at the first zero.
    const std::string bytes("a\0b\0", 4);
    packet.set_data(bytes);
    EXPECT_EQ(packet.data(), bytes);
    const UDPpacket& record = packet.udp_packet_struct();
    EXPECT_EQ(record.len, 4);
    EXPECT_EQ(std::memcmp(record.data, bytes.data(), 4), 0);
    EXPECT_EQ(record.data[4], 0);  // zero-terminated copy
    packet.set_address(std::make_shared<GX_INET_SOCKET_ADDRESS>(9000));
    // The address's port shows in the packet record in network order, as SDL_SwapBE16(9000).
    EXPECT_EQ(packet.udp_packet_struct().address.port, SDL_SwapBE16(9000));
}

TEST(udp_packet, MadeFromARecordOwnsCopiesOfEverything) {
    UDPpacket* record = SDLNet_AllocPacket(64);
    ASSERT_NE(record, nullptr);
    std::memcpy(record->data, "xy\0z", 4);
    record->len = 4;
    record->address.host = 0x0100007f;
    record->address.port = 20480;
    auto packet = GX_UDP_PACKET::make_from_struct(*record);
    // Freeing the source record before reading the packet shows that its data and address were
    // copied.
    SDLNet_FreePacket(record);  // the packet must not point into it
    EXPECT_EQ(packet->data(), std::string("xy\0z", 4));
    EXPECT_EQ(packet->address()->ip_address_struct().host, 0x0100007fu);
    EXPECT_EQ(packet->address()->ip_address_struct().port, 20480);
    EXPECT_EQ(packet->udp_packet_struct().address.port, 20480);
    EXPECT_EQ(std::memcmp(packet->udp_packet_struct().data, "xy\0z", 4), 0);
}

}  // namespace
