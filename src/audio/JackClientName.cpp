/*
 * Keeps the session manager's client name in one function-local static and derives every client
 * name from it, falling back to the product name.
 */
#include "audio/JackClientName.h"

namespace
{
juce::String& given()
{
    static juce::String name;
    return name;
}
} // namespace

void JackClientName::setGiven (const juce::String& name)
{
    given() = name;
}

bool JackClientName::isGiven()
{
    return given().isNotEmpty();
}

juce::String JackClientName::forDevice()
{
    return isGiven() ? given() : juce::String (productName);
}

juce::String JackClientName::forScan()
{
    // Given "X", the scan client is "X/scan"; without a given name it is "AudioCorvaneScan".
    return isGiven() ? given() + "/scan" : juce::String (productName) + "Scan";
}

bool JackClientName::isOwn (const juce::String& client)
{
    return client.startsWith (productName) || (isGiven() && client.startsWith (given()));
}
