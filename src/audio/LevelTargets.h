#pragma once

#include "audio/LevelWord.h"

#include <array>
#include <atomic>

/** The level words one audio block raises: strip i and track item i show
    buffer channel i, the output word shows the left channel of the output pair.
    Plain data with fixed capacity, built on the message thread and then only read.
*/
struct LevelTargets final
{
    static constexpr int maxChannels = 64;

    std::array<LevelWord*, maxChannels> strips {};
    int numStrips = 0;

    std::array<LevelWord*, maxChannels> trackItems {};
    int numTrackItems = 0;

    /** The Tracks tab's "shown" flag; items receive levels only while it is true. */
    const std::atomic<bool>* tracksActive = nullptr;

    LevelWord* output = nullptr;

    void addStrip (LevelWord& word) noexcept
    {
        if (numStrips < maxChannels)
            strips[(size_t) numStrips++] = &word;
    }

    void addTrackItem (LevelWord& word) noexcept
    {
        if (numTrackItems < maxChannels)
            trackItems[(size_t) numTrackItems++] = &word;
    }
};
