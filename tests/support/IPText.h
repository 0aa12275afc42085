#pragma once

#include "remote/osc/OSCEndpoint.h"

/** An address written as text in a test; a typo fails the test instead of
    reading an empty optional. */
inline juce::IPAddress ip (const char* text)
{
    return OSCEndpoint::parseAddress (text).value();
}
