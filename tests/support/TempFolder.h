#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder of this user alone (mode 0700) in /tmp for the life of the
    object, removed with everything in it; short enough for socket paths. */
class TempFolder final
{
public:
    TempFolder();
    ~TempFolder();

    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
