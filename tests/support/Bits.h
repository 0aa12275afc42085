#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

/** A set of channel numbers as the framework's channel masks hold them. */
inline juce::BigInteger bits (std::initializer_list<int> set)
{
    juce::BigInteger b;

    for (auto bit : set)
        b.setBit (bit);

    return b;
}
