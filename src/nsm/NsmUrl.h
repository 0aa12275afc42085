#pragma once

#include <juce_core/juce_core.h>

/** Where the session manager listens, as its NSM_URL names it ("osc.udp://host:port/"). */
struct NsmUrl
{
    juce::String host;
    int port = 0;

    /** Only UDP: the manager talks over the protocol its URL names, and it serves UDP.
        Nothing when the text is no such URL. */
    static std::optional<NsmUrl> parse (const juce::String& text);
    /** The address of `host` to send to, numeric; empty when it does not resolve. */
    juce::String resolveAddress() const;
};
