/*
 * Records log lines for tests. While the object lives it is the current juce::Logger, and every
 * message is appended under a lock, so lines logged from other threads are kept. lines() and
 * count() read the list under the same lock, and the previous logger is put back on destruction.
 */
#include "support/LogCapture.h"

LogCapture::LogCapture()
    : previous (juce::Logger::getCurrentLogger())
{
    juce::Logger::setCurrentLogger (this);
}

LogCapture::~LogCapture()
{
    // Puts back whatever logger was current before, including none.
    juce::Logger::setCurrentLogger (previous);
}

juce::StringArray LogCapture::lines() const
{
    const juce::ScopedLock sl (lock);
    // Returns a copy, so callers can read it without holding the lock.
    return captured;
}

int LogCapture::count (const juce::String& line) const
{
    const juce::ScopedLock sl (lock);
    int n = 0;

    for (const auto& l : captured)
        if (l == line)
            ++n;

    return n;
}

void LogCapture::logMessage (const juce::String& message)
{
    const juce::ScopedLock sl (lock);
    captured.add (message);
}
