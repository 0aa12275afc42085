#include "support/MainWindowProbe.h"

namespace
{
/** No test may reach a JACK server someone runs on this machine. */
void keepAwayFromJack()
{
    setenv ("JACK_DEFAULT_SERVER", "corvane-unit-tests-no-server", 1);
}
} // namespace

MainWindowProbe::MainWindowProbe()
{
    keepAwayFromJack();
    main = std::make_unique<MainComponent>();
}

MainWindowProbe::MainWindowProbe (std::vector<FakeDeviceInfo> devices)
{
    keepAwayFromJack();
    const auto first = devices.front().name;
    fakeDevices = std::make_unique<FakeDeviceManager> (std::move (devices));
    // The window takes a device manager of the caller's as it is: the first device is open.
    fakeDevices->openDevice (first);
    main = std::make_unique<MainComponent> (*fakeDevices);
}

std::unique_ptr<juce::XmlElement> MainWindowProbe::saved()
{
    main->session.save();
    return juce::parseXML (AppConfig::getDefaultConfigFile());
}

MainWindowProbe::~MainWindowProbe()
{
    main.reset();
}
