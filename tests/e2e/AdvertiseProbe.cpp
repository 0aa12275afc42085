// Binds an OSC port as the app does (the first free one of ten from the given one;
// on loopback only with --loopback, as "This computer only" does) and advertises it
// over DNS-SD, printing "bound <port>" and every "status: <text>".
// SIGUSR1 withdraws the service, as switching OSC off does; SIGTERM or SIGINT quits,
// which withdraws it as the app's quit does.

#include "remote/osc/OSCDatagramGuard.h"
#include "remote/osc/OSCServiceAdvertiser.h"
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

namespace
{
volatile std::sig_atomic_t withdrawRequested = 0;
volatile std::sig_atomic_t quitRequested = 0;
} // namespace

int main (int argc, char** argv)
{
    const auto loopbackOnly = argc == 3 && juce::String (argv[2]) == "--loopback";

    if (argc != 2 && ! loopbackOnly)
    {
        std::cerr << "usage: " << argv[0] << " PORT [--loopback]\n";
        return 2;
    }

    std::signal (SIGUSR1, [] (int)
                 { withdrawRequested = 1; });
    std::signal (SIGTERM, [] (int)
                 { quitRequested = 1; });
    std::signal (SIGINT, [] (int)
                 { quitRequested = 1; });

    juce::MessageManager::getInstance();
    int port = 0;

    {
        const auto first = std::atoi (argv[1]);
        OSCDatagramGuard guard;

        for (int i = 0; i < 10 && port == 0; ++i)
            if (guard.startDelivering (first + i, loopbackOnly))
                port = guard.getBoundPort();

        std::cout << "bound " << port << std::endl;
        OSCServiceAdvertiser advertiser;
        advertiser.onStatusChanged = [] (const juce::String& text)
        { std::cout << "status: " << text << std::endl; };

        if (port != 0)
            advertiser.advertise (port, loopbackOnly);

        while (port != 0 && quitRequested == 0)
        {
            pumpMessages (20);

            if (withdrawRequested != 0)
            {
                withdrawRequested = 0;
                advertiser.withdraw();
            }
        }
    }

    juce::MessageManager::deleteInstance();
    return port != 0 ? 0 : 1;
}
