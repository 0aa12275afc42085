#include "audio/StartingDevices.h"
#include "support/CaseName.h"
#include "support/FakeAudioDevices.h"

#include <gtest/gtest.h>

namespace
{
struct StartCase
{
    const char* name;
    juce::String sessionInput, sessionOutput;
    juce::String opened;
    /** Devices made before the first one runs: each is a server client on JACK. */
    int devicesMade;
};

class StartingDevicesCase : public ::testing::TestWithParam<StartCase>
{
};

TEST_P (StartingDevicesCase, TheManagerOpensTheSessionsDevicesFirst)
{
    // "Desk" is the framework's default choice; the session names "Stage".
    FakeDeviceManager manager ({ { "Desk", numberedNames ("In", 8), numberedNames ("Out", 8) },
                                 { "Stage", numberedNames ("In", 16), numberedNames ("Out", 4) } });
    const auto& c = GetParam();

    const auto starting = StartingDevices::describe (c.sessionInput, c.sessionOutput);
    EXPECT_EQ (manager.initialise (32, 32, starting.get(), true), "");

    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), c.opened);
    EXPECT_EQ (manager.fakeType->creations, c.devicesMade);
    // Every channel, as the default choice opens them.
    EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), device->getInputChannelNames().size());
    EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), device->getOutputChannelNames().size());
}

INSTANTIATE_TEST_SUITE_P (Starts, StartingDevicesCase, ::testing::Values (StartCase { "SessionsDevice", "Stage", "Stage", "Stage", 1 },
                                                                          // The framework makes test copies of its choice before opening it.
                                                                          StartCase { "FirstStart", "", "", "Desk", 3 },
                                                                          StartCase { "OnlyAnOutputNamed", "", "Stage", "Desk", 3 },
                                                                          // Unplugged since: the default choice, as on a first start.
                                                                          StartCase { "SessionsDeviceGone", "Gone", "Gone", "Desk", 3 }),
                          CaseName {});
} // namespace
