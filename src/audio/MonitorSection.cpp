/*
 * Sets the monitor switches, Speakers B's pair, each set's trim and the reference level. Each
 * setter refuses out-of-range or unchanged values. On a real change it writes the router's atomic
 * where there is one, logs where shown, and calls its hook with the origin.
 */
#include "audio/MonitorSection.h"

#include <cmath>

namespace
{
// Maps each Switch to its router word; any value other than the first four falls to speakersB.
template <typename Router>
auto& wordIn (Router& router, MonitorSection::Switch which) noexcept
{
    using Switch = MonitorSection::Switch;
    return which == Switch::mono            ? router.mono
           : which == Switch::swap          ? router.swap
           : which == Switch::polarityLeft  ? router.polarityLeft
           : which == Switch::polarityRight ? router.polarityRight
                                            : router.speakersB;
}
} // namespace

const char* MonitorSection::nameOf (Switch which) noexcept
{
    switch (which)
    {
        case Switch::mono:
            return "Mono";
        case Switch::swap:
            return "Swap";
        case Switch::polarityLeft:
            return "Polarity L";
        case Switch::polarityRight:
            return "Polarity R";
        case Switch::speakersB:
            return "Speakers B";
    }

    // Reached only for a value outside the enum.
    return "";
}

bool MonitorSection::isOn (Switch which) const noexcept
{
    return wordIn (router, which).load();
}

bool MonitorSection::setSwitch (Switch which, bool on, ChangeOrigin origin)
{
    // Refused before the store, so Speakers B can never be switched on while it has no pair.
    if (which == Switch::speakersB && on && getSpeakersBPair() < 0)
        return false;

    // exchange returns the old value, so an unchanged switch logs nothing and fires no hook.
    if (wordIn (router, which).exchange (on) == on)
        return false;

    juce::Logger::writeToLog (juce::String ("Output ") + nameOf (which) + (on ? " on" : " off"));

    if (onSwitchChanged)
        onSwitchChanged (which, on, origin);

    return true;
}

bool MonitorSection::setSpeakersBPair (int pair, ChangeOrigin origin)
{
    if (pair < -1 || pair > maxPair || pair == getSpeakersBPair())
        return false;

    // Switching B off goes through setSwitch, so its own log and hook fire, with the same origin,
    // before the pair hook.
    if (pair < 0)
        setSwitch (Switch::speakersB, false, origin);

    router.speakersBPair.store (pair);
    juce::Logger::writeToLog ("Speakers B output pair: " + (pair < 0 ? juce::String ("None") : juce::String (pair)));

    if (onSpeakersBPairChanged)
        onSpeakersBPairChanged (pair, origin);

    return true;
}

bool MonitorSection::setTrimDb (bool speakersB, float dB, ChangeOrigin origin)
{
    auto& stored = speakersB ? trimBDb : trimADb;

    // Written so that NaN fails the range check too.
    if (! (dB >= minTrimDb && dB <= maxTrimDb) || dB == stored)
        return false;

    stored = dB;
    (speakersB ? router.trimB : router.trimA).store (std::pow (10.0f, dB / 20.0f));

    if (onTrimChanged)
        onTrimChanged (speakersB, dB, origin);

    return true;
}

bool MonitorSection::setReferenceDb (float dB, ChangeOrigin origin)
{
    // The reference is only stored and reported; nothing reaches the router.
    if (! (dB >= -100.0f && dB <= 20.0f) || dB == referenceDb)
        return false;

    referenceDb = dB;
    juce::Logger::writeToLog ("Reference level stored: " + juce::String (dB, 1) + " dB");

    if (onReferenceChanged)
        onReferenceChanged (dB, origin);

    return true;
}
