#include "platform/Invariant.h"
#include "support/TempHome.h"
#include "support/VanishedWindows.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Before the framework starts, so that every folder it resolves is the temporary one.
    const TempHome home;

    ::testing::InitGoogleTest (&argc, argv);
    // The checks that stay in release builds fail the test that breaks them.
    Invariant::setHandler ([] (const char* file, int line, const char* condition)
                           { ADD_FAILURE_AT (file, line) << "broken invariant: " << condition; });

    const juce::ScopedJuceInitialiser_GUI framework;
    tolerateVanishedWindows();
    return RUN_ALL_TESTS();
}
