#pragma once

#include <atomic>
#include <cmath>

/** A meter's level: the audio thread raises it to the largest block RMS it has
    seen, the meter's timer takes it and resets it to 0.
*/
class LevelWord final
{
public:
    LevelWord() = default;

    /** Keeps the larger of the stored level and v; NaN leaves it unchanged. [audio thread] */
    void raise (float v) noexcept
    {
        auto stored = value.load (std::memory_order_relaxed);

        while (v > stored)
            if (value.compare_exchange_weak (stored, v, std::memory_order_relaxed))
                return;
    }

    /** Returns the level and resets it to 0. [message thread] */
    float take() noexcept { return value.exchange (0.0f, std::memory_order_relaxed); }

    float peek() const noexcept { return value.load (std::memory_order_relaxed); }

    /** Whether a set the audio callback may still read names this word: its meter
        must not die while it is. Kept by LevelTargetExchange. [message thread] */
    bool isPublished() const noexcept { return publications.load (std::memory_order_relaxed) > 0; }
    void notePublished (bool named) noexcept { publications.fetch_add (named ? 1 : -1, std::memory_order_relaxed); }

private:
    std::atomic<float> value { 0.0f };
    std::atomic<int> publications { 0 };

    LevelWord (const LevelWord&) = delete;
    LevelWord& operator= (const LevelWord&) = delete;
};
