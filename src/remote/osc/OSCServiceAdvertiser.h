#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Advertises the OSC server over DNS-SD as `_osc._udp` (or another service of
    the app, with its own type and TXT records), named "Audio Corvane on
    <host name>" (Avahi's alternative name after a collision), through the Avahi
    daemon. Without a daemon nothing is advertised and nothing else changes; a daemon
    that starts later is picked up. Withdrawn on request and at destruction.
    Call everything on the message thread; Avahi's own thread only posts status.
*/
class OSCServiceAdvertiser final
{
public:
    explicit OSCServiceAdvertiser (juce::String serviceType = "_osc._udp", juce::StringArray txtRecords = {});
    ~OSCServiceAdvertiser();

    /** "Advertised as <name>", "Not advertised (no DNS-SD service)", or empty once
        withdrawn. [message thread] */
    std::function<void (const juce::String& statusText)> onStatusChanged;

    /** Advertises the service on this port, replacing an earlier one; a server of
        this computer only is announced on loopback alone. */
    void advertise (int port, bool loopbackOnly = false);
    void withdraw();

    juce::String getStatusText() const { return statusText; }

    /** "Audio Corvane on <host name>", cut to a DNS label's 63 bytes. */
    static juce::String serviceName();
    static juce::String notAdvertisedText() { return "Not advertised (no DNS-SD service)"; }
    static juce::String advertisedText (const juce::String& name) { return "Advertised as " + name; }

private:
    struct Avahi;

    void report (const juce::String& text);

    const juce::String type;
    const juce::StringArray txt;
    std::unique_ptr<Avahi> avahi;
    juce::String statusText;
    /** Each advertise or withdraw; status posted for an older one is stale. */
    int requests = 0;
    /** Posted status arrives only while the advertiser still exists. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (OSCServiceAdvertiser)
};
