// Built with ThreadSanitizer: a thread runs blocks through the block processor in a
// loop, as the device's callback does, while the message thread rebuilds the real
// strips and bridge meters whose levels those blocks raise, wired as the app wires
// them. A meter that dies while a block can still reach it breaks its own check.

#include "audio/AudioBlockProcessor.h"
#include "channels/ChannelStripManager.h"
#include "channels/MeterBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
juce::StringArray inputNames (int count)
{
    juce::StringArray names;

    for (int i = 0; i < count; ++i)
        names.add ("Input " + juce::String (i + 1));

    return names;
}

/** The device's side: blocks of 32 inputs, each at a level of its own, until stopped. */
class CallbackThread final
{
public:
    explicit CallbackThread (AudioBlockProcessor& processorToRun)
        : processor (processorToRun), thread ([this]
                                              { run(); })
    {
    }

    ~CallbackThread()
    {
        running = false;
        thread.join();
    }

    /** Returns once at least two whole blocks ran after the call. */
    void waitForBlocks() const
    {
        const auto seen = blocks.load();

        while (blocks.load() < seen + 2)
            std::this_thread::yield();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (32, 256);

        while (running.load())
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.02f * (float) (1 + ch), buffer.getNumSamples());

            processor.process (juce::AudioSourceChannelInfo (buffer));
            blocks.fetch_add (1);
        }
    }

    AudioBlockProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

TEST (StripRebuild, RebuildingStripsAndBridgeMetersUnderARunningCallbackHandsOverEveryLevel)
{
    const juce::ScopedJuceInitialiser_GUI framework;

    AudioRouter router;
    router.selectedInputChannel = 3;
    std::atomic<int> currentOutputPair { 0 };
    LevelTargetExchange exchange;
    AudioBlockProcessor::ChannelMapExchange maps;
    AudioBlockProcessor processor (router, currentOutputPair, exchange, maps);

    juce::Component container;
    ChannelStripManager strips (container);
    MeterBridge bridge;

    // As the app's hooks do: the meters' words leave the set before any meter dies,
    // and the new meters' words join it once they exist.
    const auto publish = [&] (bool withMeters)
    {
        LevelTargets targets;

        if (withMeters)
        {
            strips.addLevelTargets (targets);
            bridge.addLevelTargets (targets);
        }

        exchange.publish (targets);
    };
    strips.onStripsWillChange = bridge.onMetersWillChange = [&]
    { publish (false); };
    strips.onStripsChanged = bridge.onMetersChanged = [&]
    { publish (true); };

    int roundsHeard = 0;

    {
        const CallbackThread callback (processor);

        for (int round = 0; round < 300; ++round)
        {
            const auto names = inputNames (1 + (round * 7) % 32);

            // Every third round switches views, the outgoing one emptied first.
            if (round % 3 == 2)
            {
                strips.showChannels ({});
                bridge.showChannels (names);
            }
            else
            {
                bridge.showChannels ({});
                strips.showChannels (names);
            }

            callback.waitForBlocks();

            // The new meters, not copies of the sequence, are what the blocks reached.
            auto heard = true;

            for (int i = 0; i < strips.getNumStrips(); ++i)
                heard = heard && strips.getStrip (i)->getLevelWord().take() > 0.0f;

            for (int i = 0; i < bridge.getNumMeters(); ++i)
                heard = heard && bridge.getMeter (i)->getLevelWord().take() > 0.0f;

            roundsHeard += heard ? 1 : 0;
        }
    }

    EXPECT_EQ (roundsHeard, 300);

    // The callback has stopped: the owner withdraws the words before the meters go.
    exchange.clear();
}
} // namespace
