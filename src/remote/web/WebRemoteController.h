#pragma once

#include "remote/RemoteCommands.h"
#include "remote/web/WebClientLink.h"

#include <juce_events/juce_events.h>

#include <optional>

/** The remote control's web transport: JSON text messages from the browsers go to
    the shared commands, their replies back to the browser that asked, every report
    of a change to every browser once, the whole state to a browser that connects,
    and the meter frames while any browser is connected. [message thread] */
class WebRemoteController final : private RemoteCommands::Transport
    , private juce::Timer
{
public:
    static constexpr int framesPerSecond = 25;

    WebRemoteController (RemoteCommands& commandsToUse, WebClientLink& linkToUse);
    ~WebRemoteController() override;

    /** A browser connected: it gets the whole state. */
    void clientConnected (int client);
    /** One text message from a browser. */
    void handleText (int client, const std::string& text);
    /** Sends a meter frame when any browser is connected; normally run by the
        controller's own timer while browsers are connected. */
    void meterTick();
    /** Starts or stops the meter timer as browsers come and go. */
    void clientCountChanged();

private:
    void replied (const RemoteMessage& reply, ChangeOrigin origin) override;
    void reported (const RemoteMessage& change, ChangeOrigin origin) override;
    void timerCallback() override { meterTick(); }

    RemoteCommands& commands;
    WebClientLink& link;
    std::optional<int> currentClient;
    std::optional<ChangeOrigin> currentRequest;
    std::vector<float> meterInputs;
    /** Another output device has other pairs; the list is read once the device is open. */
    bool pairsChanged = false;

    JUCE_DECLARE_NON_COPYABLE (WebRemoteController)
};
