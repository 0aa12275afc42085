/*
 * Each setter checks its value on the message thread and stores it atomically for the audio
 * callback. A refused value is reported to ErrorHandler as an audio warning and the old value is
 * kept. toggleTestTone flips the tone and logs the change.
 */
#include "audio/AudioRouter.h"

#include "diagnostics/ErrorHandler.h"

void AudioRouter::setSelectedInputChannel (int channel)
{
    // -1, the field's starting value, is accepted. Anything lower is refused, and no upper bound
    // is checked here.
    if (channel >= -1)
    {
        selectedInputChannel.store (channel);
        return;
    }

    ErrorHandler::getInstance().reportError ("Invalid input channel: " + juce::String (channel),
                                             ErrorHandler::Severity::Warning,
                                             ErrorHandler::Source::Audio);
}

void AudioRouter::setSelectedOutputPair (int pair)
{
    // Zero and above are accepted; no upper bound is checked here.
    if (pair >= 0)
    {
        selectedOutputPair.store (pair);
        return;
    }

    ErrorHandler::getInstance().reportError ("Invalid output pair: " + juce::String (pair),
                                             ErrorHandler::Severity::Warning,
                                             ErrorHandler::Source::Audio);
}

void AudioRouter::setGain (float newGain)
{
    // Written so that NaN fails the range check too.
    if (newGain >= 0.0f && newGain <= 10.0f)
    {
        gain.store (newGain);
        return;
    }

    ErrorHandler::getInstance().reportError ("Invalid gain value: " + juce::String (newGain) + " (must be 0-10)",
                                             ErrorHandler::Severity::Warning,
                                             ErrorHandler::Source::Audio);
}

bool AudioRouter::toggleTestTone()
{
    if (testToneEnabled.load())
    {
        testToneEnabled.store (false);
        juce::Logger::writeToLog ("Test tone stopped");
        return false;
    }

    // The phase is reset before the tone is enabled, so the audio thread first reads 0.
    testTonePhase.store (0.0);
    testToneEnabled.store (true);
    juce::Logger::writeToLog ("Test tone started (440 Hz)");
    return true;
}
