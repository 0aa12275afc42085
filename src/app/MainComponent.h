#pragma once

#include "audio/AudioBlockProcessor.h"
#include "audio/AudioDeviceCoordinator.h"
#include "audio/AudioRouter.h"
#include "audio/LevelTargetExchange.h"
#include "channels/ChannelStripManager.h"
#include "config/AppConfig.h"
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

private:
    void installErrorAlert();
    void installChannelStripHooks();
    void installDeviceHooks();
    void updateInputChannelLabel();
    void layOutStrips (juce::Rectangle<int> centre);

    /** Hands the audio callback the level words of every meter that exists now. */
    void publishLevelTargets();

    //==============================================================================
    /** First, so that it outlives every meter whose level word it hands over. */
    LevelTargetExchange levelTargets;

    // Header, footer and overlays take their places here.
    juce::ComboBox inputDeviceSelector;
    juce::ComboBox outputDeviceSelector;
    juce::ComboBox outputPairSelector;
    juce::Viewport channelViewport;
    juce::Component channelStripContainer;
    // The output meter and Tracks tab pointers go here.
    AudioDeviceCoordinator deviceCoordinator { deviceManager, &inputDeviceSelector, &outputDeviceSelector, &outputPairSelector };
    ChannelStripManager channelStripManager { deviceManager, channelStripContainer, &appConfig };
    // The configuration manager and the tab framework go here.
    AudioRouter audioRouter;
    // The OSC controller goes here.
    std::atomic<int> currentOutputPair { 0 };
    bool channelStripsCreated = false;
    AppConfig appConfig;
    juce::File previousCrashLog;
    std::unique_ptr<juce::FileLogger> fileLogger;
    std::unique_ptr<AudioCorvaneLookAndFeel> lookAndFeel;

    AudioBlockProcessor::ChannelMapExchange channelMaps;
    AudioBlockProcessor blockProcessor { audioRouter, currentOutputPair, levelTargets, channelMaps };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
