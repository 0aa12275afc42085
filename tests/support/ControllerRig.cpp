#include "support/ControllerRig.h"

namespace
{
std::vector<FakeDeviceInfo> withEight (std::vector<FakeDeviceInfo> others)
{
    others.insert (others.begin(), { "Eight", numberedNames ("In", 8), numberedNames ("Out", 8) });
    return others;
}
} // namespace

ControllerRig::ControllerRig (std::vector<FakeDeviceInfo> otherDevices)
    : devices (withEight (std::move (otherDevices)))
{
    devices.openDevice ("Eight");
    coordinator.updateDeviceList();
    strips.updateChannelStrips();
}
