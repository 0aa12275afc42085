#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The meter frames sent to meter subscribers 20 times a second: "/meters/input"
    with one float per input channel and "/meters/output" with one float, each the
    meter-scale position 0…1 the window shows. A frame goes out while any level is
    above zero or differs from the last frame sent; after silence begins, one last
    all-zero frame, then nothing. The datagrams are built once per channel count and
    patched in place each tick. [message thread]
*/
class OSCMeterFrames final
{
public:
    static constexpr int framesPerSecond = 20;

    OSCMeterFrames();

    /** Takes this tick's levels; true when a frame is due, which the two datagrams
        then hold. */
    bool update (const float* inputLevels, int numInputs, float outputLevel);

    /** The next update sends whatever the levels are (for a new meter subscriber). */
    void sendNextFrame() noexcept { hasSent = false; }

    const juce::MemoryBlock& getInputDatagram() const noexcept { return inputDatagram; }
    const juce::MemoryBlock& getOutputDatagram() const noexcept { return outputDatagram; }

private:
    void layOut (int numInputs);

    juce::MemoryBlock inputDatagram, outputDatagram;
    size_t inputLevelsOffset = 0;
    std::vector<float> lastInputs;
    float lastOutput = 0.0f;
    bool hasSent = false;
};
