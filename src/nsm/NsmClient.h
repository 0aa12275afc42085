#pragma once

#include "nsm/NsmUrl.h"
#include "remote/RemoteMessage.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** The app's side of the studio session manager's protocol (NSM API 1.1): one UDP
    socket for the whole conversation, the announce, and the manager's open, save and
    GUI requests, each answered from that socket. What an open or a save does reaches
    the app through its hooks. Only datagrams from the manager's own address are
    heard. [message thread, but for announce(), which runs before the framework]
*/
class NsmClient final : private juce::Timer
{
public:
    static constexpr const char* applicationName = "AudioCorvane";
    static constexpr const char* capabilities = ":optional-gui:dirty:";
    static constexpr int apiMajor = 1;
    static constexpr int apiMinor = 1;
    static constexpr int announceTimeoutMs = 5000;

    /** The protocol's error codes that the app answers with. */
    enum Error
    {
        general = -1,
        noSessionOpen = -6,
        notNow = -8,
        badProject = -9,
        createFailed = -10
    };

    /** An outcome for the manager: nothing for success, else a code and what to show. */
    struct Outcome
    {
        int code = 0;
        juce::String message;

        bool failed() const noexcept { return code != 0; }
    };

    explicit NsmClient (const NsmUrl& server);
    ~NsmClient() override;

    /** NSM_URL of the environment, parsed; nothing when unset. A malformed one is
        logged to `problem`. */
    static std::optional<NsmUrl> fromEnvironment (juce::String& problem);

    enum class Announced
    {
        accepted,
        refused,
        noAnswer
    };

    /** Announces and waits up to `timeoutMs` for the answer, the initial hidden GUI
        reported once accepted. Blocking: called once, before the message loop runs;
        what the manager sends next waits in the socket. */
    Announced announce (const juce::String& executable, int processId, int timeoutMs = announceTimeoutMs);
    /** Why the announce failed, or what went wrong on the socket. */
    const juce::String& getProblem() const noexcept { return problem; }
    const juce::String& getManagerName() const noexcept { return managerName; }
    /** Whether the manager takes a save of the whole session from a client. */
    bool managerCanSaveSession() const noexcept { return managerCapabilities.contains (":server-control:"); }

    /** [message thread] Starts hearing the manager once the framework runs. */
    void startListening();

    bool isOpen() const noexcept { return opened; }
    const juce::String& getDisplayName() const noexcept { return displayName; }
    const juce::String& getClientId() const noexcept { return clientId; }

    //==============================================================================
    /** The first open: the folder for the state, the session's display name and the
        full client id (the JACK client's name). Answered with the outcome. */
    std::function<Outcome (const juce::String& path, const juce::String& displayName, const juce::String& clientId)> onOpen;
    /** Writes the state; empty when saved, else why not. is_clean follows a save. */
    std::function<juce::String()> onSave;
    std::function<void()> onShowGui, onHideGui;

    /** Tells the manager about unsaved changes, or none. */
    void reportDirty (bool dirty);
    void reportGuiShown (bool shown);
    /** Asks the manager to save every client of the session. */
    void requestSessionSave();

    /** Handles one datagram as if it came from the manager; the socket's reader. */
    void handleDatagram (const void* data, size_t size);

private:
    void timerCallback() override;
    void handle (const RemoteMessage& message);
    void handleOpen (const RemoteMessage& message);
    void handleSave();
    void send (const juce::String& address, std::vector<RemoteArgument> arguments);
    void reply (const juce::String& path, const Outcome& outcome, const juce::String& success);
    /** Reads one datagram from the manager, waiting up to `timeoutMs`; false when none. */
    bool receiveOne (int timeoutMs);

    NsmUrl server;
    juce::String serverAddress;
    std::unique_ptr<juce::DatagramSocket> socket;
    juce::String problem, managerName, managerCapabilities, displayName, clientId;
    bool announced = false, refused = false, opened = false;

    JUCE_DECLARE_NON_COPYABLE (NsmClient)
};
