#include "remote/osc/OSCServiceAdvertiser.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Unit tests never reach a real daemon (it would announce on the network): the
// system bus is pointed at a socket that does not exist. The end-to-end test
// advertises inside a namespace of its own.
struct NoBus
{
    NoBus() { ::setenv ("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/corvane-test-bus", 1); }
    ~NoBus() { ::unsetenv ("DBUS_SYSTEM_BUS_ADDRESS"); }
};

TEST (OSCServiceAdvertiser, WithoutADaemonItSaysSoAndNothingElseChanges)
{
    NoBus noBus;
    juce::StringArray statuses;
    OSCServiceAdvertiser advertiser;
    advertiser.onStatusChanged = [&] (const juce::String& text)
    { statuses.add (text); };

    advertiser.advertise (9000);
    pumpMessages (200);
    EXPECT_EQ (statuses, juce::StringArray ({ "Not advertised (no DNS-SD service)" }));

    advertiser.withdraw();
    advertiser.advertise (9001);
    pumpMessages (200);
    EXPECT_EQ (statuses, juce::StringArray ({ "Not advertised (no DNS-SD service)", "", "Not advertised (no DNS-SD service)" }));
}

TEST (OSCServiceAdvertiser, TheNameIsTheProductOnThisHostWithinADnsLabel)
{
    const auto name = OSCServiceAdvertiser::serviceName();
    EXPECT_TRUE (name.startsWith ("Audio Corvane on "));
    EXPECT_LE (name.getNumBytesAsUTF8(), 63u);
    EXPECT_EQ (OSCServiceAdvertiser::advertisedText (name), "Advertised as " + name);
}
} // namespace
