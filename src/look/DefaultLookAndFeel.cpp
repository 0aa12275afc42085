#include "look/DefaultLookAndFeel.h"

DefaultLookAndFeel::DefaultLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

DefaultLookAndFeel::~DefaultLookAndFeel()
{
    // Components still alive fall back to the framework's own look, never to a dead one.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
