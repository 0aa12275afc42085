// Built with ThreadSanitizer: blocks run on one thread while another rebuilds the
// meters they raise, as a device refresh or a track-list rebuild does.

#include "audio/AudioBlockProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
/** Stands in for a strip or a track row: a component the message thread owns. */
struct FakeMeter
{
    ~FakeMeter() { alive = false; }

    LevelWord level;
    bool alive = true;
};

using Meters = std::vector<std::unique_ptr<FakeMeter>>;

Meters makeMeters (int count)
{
    Meters meters;

    for (int i = 0; i < count; ++i)
        meters.push_back (std::make_unique<FakeMeter>());

    return meters;
}

TEST (LevelHandOver, RebuildingMetersWhileBlocksRunNeverTouchesADestroyedMeter)
{
    AudioRouter router;
    std::atomic<int> currentOutputPair { 0 };
    LevelTargetExchange exchange;
    AudioBlockProcessor::ChannelMapExchange maps;
    AudioBlockProcessor processor (router, currentOutputPair, exchange, maps);
    std::atomic<bool> tracksShown { true };

    router.selectedInputChannel = 3;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (32, 256);

        while (running.load())
        {
            for (int ch = 0; ch < 32; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.1f * (float) (ch % 7), 256);

            processor.process (juce::AudioSourceChannelInfo (buffer));
            blocks.fetch_add (1);
        } });

    auto strips = makeMeters (32);
    auto rows = makeMeters (32);
    auto output = std::make_unique<FakeMeter>();
    float taken = 0.0f;

    for (int round = 0; round < 400; ++round)
    {
        // What a strip rebuild does: hand over a set without the old meters, destroy
        // them, build the new ones, hand those over.
        exchange.clear();
        strips = makeMeters (1 + round % 32);
        rows = makeMeters (32 - round % 32);

        if (round % 5 == 0)
            output = std::make_unique<FakeMeter>();

        LevelTargets targets;
        for (auto& m : strips)
            targets.addStrip (m->level);
        for (auto& m : rows)
            targets.addTrackItem (m->level);
        targets.tracksActive = &tracksShown;
        targets.output = &output->level;
        exchange.publish (targets);

        // Let at least one whole block run on the new set before the next rebuild.
        const auto seen = blocks.load();
        while (blocks.load() < seen + 2)
            std::this_thread::yield();

        for (auto& m : strips)
            taken += m->level.take();
    }

    running = false;
    audio.join();

    EXPECT_GT (taken, 0.0f);
}
} // namespace
