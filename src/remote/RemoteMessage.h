#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One argument of a remote request or reply: its type tag and its value. The
    remote control speaks addresses with typed arguments, as OSC does; every
    transport maps its own encoding onto these. */
struct RemoteArgument
{
    /** i f s h d, and the rarer c r m t S b T F N I. */
    char type = 'N';
    /** i c r m (32 bits) and h t (64 bits). */
    juce::int64 integer = 0;
    /** f and d. */
    double number = 0.0;
    /** s and S. */
    juce::String text;
    /** b. */
    juce::MemoryBlock blob;

    static RemoteArgument int32 (juce::int32 v) { return withInteger ('i', v); }
    static RemoteArgument int64 (juce::int64 v) { return withInteger ('h', v); }
    static RemoteArgument float32 (float v) { return withNumber ('f', (double) v); }
    static RemoteArgument float64 (double v) { return withNumber ('d', v); }
    static RemoteArgument string (const juce::String& v)
    {
        RemoteArgument a;
        a.type = 's';
        a.text = v;
        return a;
    }

private:
    static RemoteArgument withInteger (char t, juce::int64 v)
    {
        RemoteArgument a;
        a.type = t;
        a.integer = v;
        return a;
    }

    static RemoteArgument withNumber (char t, double v)
    {
        RemoteArgument a;
        a.type = t;
        a.number = v;
        return a;
    }
};

/** One request, reply or report: its address and arguments (an OSC bundle already unpacked). */
struct RemoteMessage
{
    juce::String address;
    std::vector<RemoteArgument> arguments;
};
