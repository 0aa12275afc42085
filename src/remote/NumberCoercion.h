#pragma once

#include "remote/RemoteMessage.h"

/** Numbers as clients send them: many send every number as a float, some as 64 bits.
    An int is read from i, h, f or d when it is whole; a float from any of the four.
    The caller turns the outcome into its address's reply: wrongType into
    "<address> requires int argument" (or float), outOfRange into the range error.
*/
class NumberCoercion final
{
public:
    enum class Outcome
    {
        ok,
        /** A whole int beyond the range; NaN or ±inf where a float is expected. */
        outOfRange,
        /** Not a number type, fractional or NaN/±inf where an int is expected, or
            not exactly one argument. */
        wrongType
    };

    struct IntResult
    {
        Outcome outcome;
        int value;
    };

    struct FloatResult
    {
        Outcome outcome;
        float value;
    };

    /** The message's only argument as an int in minimum…maximum; −0.0 is 0. */
    static IntResult toInt (const RemoteMessage& message, int minimum, int maximum);
    static IntResult toInt (const RemoteArgument& argument, int minimum, int maximum);

    /** The message's only argument as a float in minimum…maximum (checked after the
        conversion to float, as a float32 client would send it). */
    static FloatResult toFloat (const RemoteMessage& message, float minimum, float maximum);
    static FloatResult toFloat (const RemoteArgument& argument, float minimum, float maximum);
};
