#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>

/** One bit per input channel that clipped: the audio thread raises bits (no lock,
    no allocation), the message thread takes them and clears bits it has reset.
*/
class ClipFlags final
{
public:
    static constexpr int maxChannels = 128;
    /** The absolute sample value from which a block counts as clipped. */
    static constexpr float threshold = 0.999f;

    ClipFlags() = default;

    /** [audio thread] */
    void raise (int channel) noexcept
    {
        if (channel < 0 || channel >= maxChannels)
            return;

        auto& word = words[(size_t) (channel / 64)];
        const auto bit = std::uint64_t { 1 } << (channel % 64);

        // Only the first clip of a channel writes the shared word.
        if ((word.load (std::memory_order_relaxed) & bit) == 0)
            word.fetch_or (bit, std::memory_order_relaxed);
    }

    /** Returns the raised bits and clears them. [message thread] */
    std::bitset<maxChannels> take() noexcept
    {
        std::bitset<maxChannels> raised;

        for (size_t w = 0; w < words.size(); ++w)
        {
            const auto bits = words[w].exchange (0, std::memory_order_relaxed);

            for (int b = 0; b < 64; ++b)
                if ((bits >> b) & 1u)
                    raised.set (w * 64 + (size_t) b);
        }

        return raised;
    }

    /** Drops a raise not yet taken, so a reset is not undone by an older clip. [message thread] */
    void clear (int channel) noexcept
    {
        if (channel >= 0 && channel < maxChannels)
            words[(size_t) (channel / 64)].fetch_and (~(std::uint64_t { 1 } << (channel % 64)), std::memory_order_relaxed);
    }

    void clearAll() noexcept
    {
        for (auto& word : words)
            word.store (0, std::memory_order_relaxed);
    }

private:
    std::array<std::atomic<std::uint64_t>, maxChannels / 64> words {};

    ClipFlags (const ClipFlags&) = delete;
    ClipFlags& operator= (const ClipFlags&) = delete;
};
