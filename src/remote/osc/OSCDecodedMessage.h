#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One argument as it arrived: its OSC type tag and its value. */
struct OSCArgument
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

    static OSCArgument int32 (juce::int32 v) { return withInteger ('i', v); }
    static OSCArgument int64 (juce::int64 v) { return withInteger ('h', v); }
    static OSCArgument float32 (float v) { return withNumber ('f', (double) v); }
    static OSCArgument float64 (double v) { return withNumber ('d', v); }
    static OSCArgument string (const juce::String& v)
    {
        OSCArgument a;
        a.type = 's';
        a.text = v;
        return a;
    }

private:
    static OSCArgument withInteger (char t, juce::int64 v)
    {
        OSCArgument a;
        a.type = t;
        a.integer = v;
        return a;
    }

    static OSCArgument withNumber (char t, double v)
    {
        OSCArgument a;
        a.type = t;
        a.number = v;
        return a;
    }
};

/** One OSC message: its address and arguments, bundles already unpacked. */
struct OSCDecodedMessage
{
    juce::String address;
    std::vector<OSCArgument> arguments;
};
