#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Puts the test's stand-in for xdg-open (tests/support/fake-opener) first on PATH for
    the life of the object; each start leaves a record in a temporary folder. */
class FakeOpener final
{
public:
    FakeOpener();
    ~FakeOpener();

    struct Call
    {
        int pid = 0;
        juce::StringArray arguments;
        /** "stdin=...", "stdout=...", "stderr=...", "own-session=yes|no". */
        juce::StringArray info;
    };

    /** Waits up to five seconds until `count` starts are recorded; the records so far. */
    juce::Array<Call> waitForCalls (int count) const;

    const juce::File& folder() const noexcept { return records.getFile(); }

private:
    juce::TemporaryFile records;
    std::string previousPath;
    bool hadPath = false;

    JUCE_DECLARE_NON_COPYABLE (FakeOpener)
};
