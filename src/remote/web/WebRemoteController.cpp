/*
 * Registers as a transport of the shared commands for its whole lifetime. handleText decodes a
 * browser's JSON and runs it as a fresh request, remembering which browser asked so that replied()
 * sends the answer to that browser alone. reported() broadcasts every change to all browsers. A
 * timer runs meterTick at framesPerSecond only while there are clients; it sends the output pairs
 * after the selected output changed, then the meter levels.
 */
#include "remote/web/WebRemoteController.h"

#include "remote/web/WebMessageCodec.h"

#include <utility>

WebRemoteController::WebRemoteController (RemoteCommands& commandsToUse, WebClientLink& linkToUse)
    : commands (commandsToUse), link (linkToUse)
{
    commands.addTransport (*this);
}

WebRemoteController::~WebRemoteController()
{
    commands.removeTransport (*this);
    stopTimer();
}

void WebRemoteController::clientConnected (int client)
{
    for (const auto& message : commands.snapshot())
        link.sendTo (client, message.address.toStdString(), WebMessageCodec::encode (message));

    clientCountChanged();
}

void WebRemoteController::clientCountChanged()
{
    if (link.getClientCount() > 0)
    {
        // A timer that is already running is left alone, so new connections do not restart its
        // period.
        if (! isTimerRunning())
            startTimerHz (framesPerSecond);
    }
    else
    {
        stopTimer();
    }
}

void WebRemoteController::handleText (int client, const std::string& text)
{
    const auto request = WebMessageCodec::decode (text);

    if (! request.has_value())
    {
        const auto error = RemoteCommands::withArgument ("/error", RemoteArgument::string (WebMessageCodec::malformedText));
        // A message that cannot be decoded is answered with an error to its sender alone and never
        // reaches the commands.
        return link.sendTo (client, "/error", WebMessageCodec::encode (error));
    }

    // The outer values are saved and restored, so a handleText entered again while commands.handle
    // runs does not take over the outer request's routing.
    const auto savedClient = currentClient;
    const auto savedRequest = currentRequest;
    currentClient = client;
    currentRequest = commands.newRequest();
    commands.handle (*request, *currentRequest);
    currentClient = savedClient;
    currentRequest = savedRequest;
}

void WebRemoteController::replied (const RemoteMessage& reply, ChangeOrigin origin)
{
    // Another transport's request is answered there.
    if (currentClient.has_value() && currentRequest.has_value() && origin.request == currentRequest->request)
        link.sendTo (*currentClient, reply.address.toStdString(), WebMessageCodec::encode (reply));
}

void WebRemoteController::reported (const RemoteMessage& change, ChangeOrigin)
{
    // The browser that asked hears of its change here, once, with everyone else.
    if (link.getClientCount() > 0)
        link.sendToAll (change.address.toStdString(), WebMessageCodec::encode (change));

    // The flag stays set until the next tick, so the pairs are read after the device is open
    // rather than during the change.
    pairsChanged = pairsChanged || change.address == "/device/output/selected";
}

void WebRemoteController::meterTick()
{
    if (link.getClientCount() == 0)
        return;

    // Reading and clearing happen in one step, so several device changes between ticks send the
    // pairs once.
    if (std::exchange (pairsChanged, false))
    {
        const auto pairs = commands.statusOf ("/status/output-pairs");
        link.sendToAll (pairs.address.toStdString(), WebMessageCodec::encode (pairs));
    }

    // Without a meter reader, the ticks still carry the pairs.
    if (! commands.readMeterLevels)
        return;

    auto output = 0.0f;
    // The buffer is reused between ticks; the reader fills it and the output level.
    commands.readMeterLevels (meterInputs, output);
    link.sendMetersToAll (WebMessageCodec::encodeMeters (meterInputs, output));
}
