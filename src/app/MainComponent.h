#pragma once

#include "audio/AudioBlockProcessor.h"
#include "audio/AudioRouter.h"
#include "audio/LevelTargetExchange.h"
#include "ui/AudioCorvaneLookAndFeel.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

/** The window's content and the root of ownership: it hosts the audio callback
    and wires every other object through their hooks.
*/
class MainComponent final : public juce::AudioAppComponent
{
public:
    MainComponent();
    ~MainComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** [message thread] */
    void prepareToPlay (int samplesPerBlockExpected, double newSampleRate) override;
    /** [audio thread] */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill) override;
    void releaseResources() override {}

    AudioRouter& getAudioRouter() noexcept { return audioRouter; }

private:
    void installErrorAlert();

    //==============================================================================
    // Header, footer, overlays, selectors, the strip grid and the tab framework take
    // their places above the router as they land.
    AudioRouter audioRouter;
    // The OSC controller goes here.
    std::atomic<int> currentOutputPair { 0 };
    bool channelStripsCreated = false;
    // The session state (appConfig) goes here.
    juce::File previousCrashLog;
    std::unique_ptr<juce::FileLogger> fileLogger;
    std::unique_ptr<AudioCorvaneLookAndFeel> lookAndFeel;

    /** The level words the audio callback may raise; republished before any meter dies. */
    LevelTargetExchange levelTargets;
    AudioBlockProcessor blockProcessor { audioRouter, currentOutputPair, levelTargets };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
