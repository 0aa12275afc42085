#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Before the framework starts, so that every folder it resolves is the temporary one.
    const TempHome home;

    ::testing::InitGoogleTest (&argc, argv);

    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
