#pragma once

#include <juce_core/juce_core.h>

/** Installs itself as the current logger and keeps every line, for checking
    what a piece of code wrote to the debug log. */
class LogCapture final : public juce::Logger
{
public:
    LogCapture();
    ~LogCapture() override;

    juce::StringArray lines() const;
    int count (const juce::String& line) const;
    bool contains (const juce::String& line) const { return count (line) > 0; }

protected:
    void logMessage (const juce::String& message) override;

private:
    juce::Logger* previous = nullptr;
    mutable juce::CriticalSection lock;
    juce::StringArray captured;
};
