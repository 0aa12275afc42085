#pragma once

#include "osc/OSCController.h"
#include "support/FakeAudioDevices.h"

/** The OSC controller with everything it steers, as the main component builds it:
    the eight-input device "Eight" open, its selectors, the strips and the router. */
struct ControllerRig
{
    explicit ControllerRig (std::vector<FakeDeviceInfo> otherDevices = {});

    FakeDeviceManager devices;
    juce::ComboBox input, output, pair;
    AudioDeviceCoordinator coordinator { devices, &input, &output, &pair };
    juce::Component container;
    AppConfig config;
    ChannelStripManager strips { devices, container, &config };
    AudioRouter router;
    OSCController osc { router, strips, coordinator };
};
