#pragma once

#include "support/ControllerRig.h"

#include <functional>
#include <ostream>
#include <vector>

RemoteArgument argument (int v);
RemoteArgument argument (float v);
RemoteArgument argument (const juce::String& v);
RemoteArgument argument (RemoteArgument v);

template <typename... Args>
RemoteMessage message (const juce::String& address, Args... args)
{
    return { address, { argument (args)... } };
}

/** One request of the shared command table, every transport's: its replies as
    "<address> <type> <value> ..." (floats to three places), and what it changed. */
struct RemoteCommandCase
{
    const char* name;
    RemoteMessage request;
    juce::StringArray replies;
    std::function<void (const ControllerRig&)> check = [] (const ControllerRig&) {};

    friend void PrintTo (const RemoteCommandCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<RemoteCommandCase>& remoteCommandCases();
