#pragma once

#include <juce_core/juce_core.h>

/** The names the app's JACK clients take. A session manager hands out the device
    client's name at open (so that its connections come back whatever starts first);
    without one the device client is "AudioCorvane". Set once, before any device is
    opened; read from anywhere after that.
*/
class JackClientName final
{
public:
    static constexpr const char* productName = "AudioCorvane";

    /** The device client's name from the session manager. */
    static void setGiven (const juce::String& name);
    static bool isGiven();
    /** The name the device client opens with. */
    static juce::String forDevice();
    /** The short-lived client that lists the graph; under a manager it sits below the
        given name, as the manager's rules ask of a second client. */
    static juce::String forScan();
    /** Whether a client of the graph is one of the app's own (of this or another
        instance): it is never offered as a device. */
    static bool isOwn (const juce::String& client);

private:
    JackClientName() = delete;
};
