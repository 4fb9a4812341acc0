/*
 * Checks that audio_subsystem() and network_subsystem() each return the same object on every call,
 * that neither is enabled, and that the network one starts with no sockets.
 */
#include "engine/platform/gx_network_subsystem.h"

#include <gtest/gtest.h>

#include "engine/platform/gx_audio_subsystem.h"

namespace {

TEST(OtherSubsystems, MadeOnceAndDisabledWithAnEmptyRegistry) {
    EXPECT_EQ(&audio_subsystem(), &audio_subsystem());
    EXPECT_FALSE(audio_subsystem().is_enabled());
    EXPECT_EQ(&network_subsystem(), &network_subsystem());
    EXPECT_FALSE(network_subsystem().is_enabled());
    EXPECT_EQ(network_subsystem().sockets().socket(0), nullptr);
    EXPECT_TRUE(network_subsystem().sockets().waiting_sockets().empty());
}

}  // namespace
