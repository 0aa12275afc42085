/*
 * Encodes each meter frame once with zeroed float arguments, then overwrites only the float
 * payloads in place on each tick. The input frame is laid out again whenever the channel count
 * changes, which also forces the next frame out. update compares against the last levels sent to
 * decide whether a frame is due.
 */
#include "remote/osc/OSCMeterFrames.h"

#include "remote/osc/OSCDatagramCodec.h"

#include <cstring>

namespace
{
juce::MemoryBlock frame (const char* address, int numLevels)
{
    RemoteMessage message { address, std::vector<RemoteArgument> ((size_t) numLevels, RemoteArgument::float32 (0.0f)) };
    return OSCDatagramCodec::encode (message);
}

void patch (juce::MemoryBlock& datagram, size_t offset, float level) noexcept
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, &level, 4);
    OSCDatagramCodec::writeBigEndian32 (static_cast<char*> (datagram.getData()) + offset, bits);
}
} // namespace

OSCMeterFrames::OSCMeterFrames()
{
    outputDatagram = frame ("/meters/output", 1);
}

void OSCMeterFrames::layOut (int numInputs)
{
    inputDatagram = frame ("/meters/input", numInputs);
    // The floats are the last bytes, four each. With 2 inputs, the address takes 16 bytes, the
    // tags ",ff" take 4 and the floats take 8, 28 in all, so the floats start at 20.
    inputLevelsOffset = inputDatagram.getSize() - (size_t) numInputs * 4;
    lastInputs.assign ((size_t) numInputs, 0.0f);
    hasSent = false;
}

bool OSCMeterFrames::update (const float* inputLevels, int numInputs, float outputLevel)
{
    // A negative count is treated as zero channels.
    numInputs = juce::jmax (0, numInputs);

    if (inputDatagram.isEmpty() || (size_t) numInputs != lastInputs.size())
        layOut (numInputs);

    // A frame is due on the first tick after a layout or sendNextFrame, while any level is above
    // zero, or when a level has changed. An unchanged all-zero tick is skipped, which gives one
    // final zero frame after silence begins.
    auto due = ! hasSent || outputLevel > 0.0f || outputLevel != lastOutput;

    for (int i = 0; i < numInputs && ! due; ++i)
        due = inputLevels[i] > 0.0f || inputLevels[i] != lastInputs[(size_t) i];

    if (! due)
        return false;

    for (int i = 0; i < numInputs; ++i)
    {
        lastInputs[(size_t) i] = inputLevels[i];
        patch (inputDatagram, inputLevelsOffset + (size_t) i * 4, inputLevels[i]);
    }

    lastOutput = outputLevel;
    // The output frame holds a single float, so it is the last four bytes.
    patch (outputDatagram, outputDatagram.getSize() - 4, outputLevel);
    hasSent = true;
    return true;
}
