/*
 * Announces the OSC port as a DNS-SD service through Avahi and reports a status text back to the
 * owner. The outer class works on the message thread and creates the Avahi helper on first use.
 * The helper runs a threaded poll whose callbacks publish, reset or rename an entry group as the
 * client and group change state. Each advertise or withdraw bumps a request number, and status
 * from the poll thread is posted to the message thread. There it is shown only while the owner is
 * alive and the status belongs to the latest request, so a late report for an earlier port is
 * dropped.
 */
#include "remote/osc/OSCServiceAdvertiser.h"

#include <juce_events/juce_events.h>

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>
#include <net/if.h>

/** Everything here but the constructor and destructor runs on Avahi's poll thread,
    or with its lock held. */
struct OSCServiceAdvertiser::Avahi
{
    // The TXT list is built before the poll starts. reportStatus reports nothing here, since port
    // is still 0.
    Avahi (std::function<void (const juce::String&, int)> reportToUse, const juce::String& serviceType, const juce::StringArray& txtRecords)
        : reportToOwner (std::move (reportToUse)), name (serviceName()), type (serviceType)
    {
        for (const auto& record : txtRecords)
            txt = avahi_string_list_add (txt, record.toRawUTF8());

        poll = avahi_threaded_poll_new();

        if (poll != nullptr)
        {
            connect();
            avahi_threaded_poll_start (poll);
        }
        else
        {
            reportStatus (notAdvertisedText());
        }
    }

    ~Avahi()
    {
        // The poll thread stops first, so no callback runs while the client, poll and list are
        // freed.
        if (poll != nullptr)
            avahi_threaded_poll_stop (poll);

        // Freeing the client frees its entry group: the daemon withdraws the service.
        if (client != nullptr)
            avahi_client_free (client);

        if (poll != nullptr)
            avahi_threaded_poll_free (poll);

        avahi_string_list_free (txt);
    }

    /** A client that waits for the daemon if it is not there yet. */
    void connect()
    {
        group = nullptr;
        int error = 0;
        // AVAHI_CLIENT_NO_FAIL keeps the client alive when no daemon is running; clientChanged
        // then sees it connecting until a daemon appears.
        client = avahi_client_new (avahi_threaded_poll_get (poll), AVAHI_CLIENT_NO_FAIL, clientChanged, this, &error);

        if (client == nullptr)
            reportStatus (notAdvertisedText()); // no system bus at all
    }

    /** Status of the current request only; nothing while withdrawn. */
    void reportStatus (const juce::String& text)
    {
        // Port 0 means withdrawn, so nothing is reported then.
        if (port > 0)
            reportToOwner (text, request);
    }

    void setPort (int newPort, int newRequest, bool loopbackOnly)
    {
        // Without a poll nothing can be published, but the request is still recorded so that its
        // status reaches the owner.
        if (poll == nullptr)
        {
            port = newPort;
            request = newRequest;
            return reportStatus (notAdvertisedText());
        }

        // The lock keeps poll-thread callbacks from seeing port, interface or group halfway
        // through the change.
        avahi_threaded_poll_lock (poll);
        port = newPort;
        request = newRequest;
        // A server bound to 127.0.0.1 is announced on lo alone, with its IPv4 address:
        // the network never hears of it.
        interface = loopbackOnly ? (AvahiIfIndex)::if_nametoindex ("lo") : AVAHI_IF_UNSPEC;
        protocol = loopbackOnly ? AVAHI_PROTO_INET : AVAHI_PROTO_UNSPEC;

        if (client == nullptr)
            connect(); // the bus may have appeared since

        // Resetting removes any earlier announcement, both before a new port is published and when
        // withdrawing.
        if (group != nullptr)
            avahi_entry_group_reset (group);

        // If the daemon is not running yet, clientChanged publishes once it reaches the running
        // state.
        if (port > 0 && client != nullptr && avahi_client_get_state (client) == AVAHI_CLIENT_S_RUNNING)
            publish();
        else if (port > 0)
            reportStatus (notAdvertisedText());

        avahi_threaded_poll_unlock (poll);
    }

    void publish()
    {
        if (interface == 0) // this computer only, and no loopback interface to say so on
            return reportStatus (notAdvertisedText());

        if (group == nullptr && (group = avahi_entry_group_new (client, groupChanged, this)) == nullptr)
            return reportStatus (notAdvertisedText());

        // Each collision takes an alternative name and tries again, up to 100 names.
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            const auto result = avahi_entry_group_add_service_strlst (group, interface, protocol, (AvahiPublishFlags) 0, name.toRawUTF8(), type.toRawUTF8(), nullptr, nullptr, (uint16_t) port, txt);

            if (result == AVAHI_ERR_COLLISION)
            {
                rename();
                avahi_entry_group_reset (group);
                continue;
            }

            // Success is reported later, by groupChanged once the group is established.
            if (result < 0 || avahi_entry_group_commit (group) < 0)
                reportStatus (notAdvertisedText());

            return;
        }
    }

    void rename()
    {
        // The alternative name is allocated by Avahi, so it is copied and then freed.
        auto* alternative = avahi_alternative_service_name (name.toRawUTF8());
        name = juce::String::fromUTF8 (alternative);
        avahi_free (alternative);
    }

    static void clientChanged (AvahiClient* c, AvahiClientState state, void* context)
    {
        auto& self = *static_cast<Avahi*> (context);
        self.client = c; // the first call comes before avahi_client_new returns

        switch (state)
        {
            case AVAHI_CLIENT_S_RUNNING:
                if (self.port > 0)
                    self.publish();
                break;
            case AVAHI_CLIENT_S_COLLISION:
            case AVAHI_CLIENT_S_REGISTERING:
                // The host name changes; publish again once the daemon runs.
                if (self.group != nullptr)
                    avahi_entry_group_reset (self.group);
                break;
            case AVAHI_CLIENT_FAILURE:
                self.reportStatus (notAdvertisedText());

                // Only a lost daemon leads to a new connection; other failures leave the client as
                // it is.
                if (avahi_client_errno (c) == AVAHI_ERR_DISCONNECTED)
                {
                    // The daemon went away: wait for it to come back.
                    avahi_client_free (c);
                    self.client = nullptr;
                    self.connect();
                }
                break;
            case AVAHI_CLIENT_CONNECTING:
                self.reportStatus (notAdvertisedText());
                break;
        }
    }

    static void groupChanged (AvahiEntryGroup* g, AvahiEntryGroupState state, void* context)
    {
        auto& self = *static_cast<Avahi*> (context);
        self.group = g;

        switch (state)
        {
            case AVAHI_ENTRY_GROUP_ESTABLISHED:
                self.reportStatus (advertisedText (self.name));
                break;
            // Another service on the network holds this name: take an alternative and publish
            // again under it.
            case AVAHI_ENTRY_GROUP_COLLISION:
                self.rename();
                avahi_entry_group_reset (g);
                self.publish();
                break;
            case AVAHI_ENTRY_GROUP_FAILURE:
                self.reportStatus (notAdvertisedText());
                break;
            case AVAHI_ENTRY_GROUP_UNCOMMITED:
            case AVAHI_ENTRY_GROUP_REGISTERING:
                break;
        }
    }

    std::function<void (const juce::String&, int)> reportToOwner;
    juce::String name;
    const juce::String type;
    AvahiStringList* txt = nullptr;
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
    AvahiIfIndex interface = AVAHI_IF_UNSPEC;
    AvahiProtocol protocol = AVAHI_PROTO_UNSPEC;
    // 0 while withdrawn. The poll thread reads it with the lock held.
    int port = 0;
    // The owner's request number for the current port, passed back with every status so that stale
    // ones can be told apart.
    int request = 0;
};

//==============================================================================
OSCServiceAdvertiser::OSCServiceAdvertiser (juce::String serviceType, juce::StringArray txtRecords)
    : type (std::move (serviceType)), txt (std::move (txtRecords))
{
}

// Clearing the shared flag first makes status callbacks already posted do nothing. Resetting the
// helper then stops its poll thread.
OSCServiceAdvertiser::~OSCServiceAdvertiser()
{
    *alive = false;
    avahi.reset();
}

juce::String OSCServiceAdvertiser::serviceName()
{
    auto name = "Audio Corvane on " + juce::SystemStats::getComputerName();

    // DNS-SD service names are limited to 63 bytes of UTF-8, so whole characters are dropped from
    // the end until the name fits.
    while (name.getNumBytesAsUTF8() > 63)
        name = name.dropLastCharacters (1);

    return name;
}

void OSCServiceAdvertiser::advertise (int port, bool loopbackOnly)
{
    // Each report is posted to the message thread, holding the shared flag so that a callback
    // arriving after destruction is ignored.
    if (avahi == nullptr)
        avahi = std::make_unique<Avahi> ([token = alive, this] (const juce::String& text, int request)
                                         { juce::MessageManager::callAsync ([token, this, text, request]
                                                                            {
                                                                                if (*token && request == requests)
                                                                                    report (text); }); },
                                         type,
                                         txt);

    // Incrementing first makes this the newest request, so status still on its way for an earlier
    // one is dropped.
    avahi->setPort (port, ++requests, loopbackOnly);
}

void OSCServiceAdvertiser::withdraw()
{
    if (avahi != nullptr)
        avahi->setPort (0, ++requests, false);

    // The status clears at once: the helper reports nothing while withdrawn.
    report ({});
}

void OSCServiceAdvertiser::report (const juce::String& text)
{
    // A repeated text is ignored, so onStatusChanged fires only when the text changes.
    if (text == statusText)
        return;

    statusText = text;

    if (onStatusChanged)
        onStatusChanged (text);
}
