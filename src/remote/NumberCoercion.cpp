/*
 * Converts the single argument of a remote message to an int or a float within a range the caller
 * gives, and reports ok, outOfRange or wrongType. The message overloads only check that there is
 * exactly one argument; the argument overloads do the type and range checks.
 */
#include "remote/NumberCoercion.h"

#include <cmath>
#include <limits>

namespace
{
// These are OSC type tags: i and h are integers, f and d are reals.
bool isInteger (char type) { return type == 'i' || type == 'h'; }
bool isReal (char type) { return type == 'f' || type == 'd'; }
} // namespace

NumberCoercion::IntResult NumberCoercion::toInt (const RemoteMessage& message, int minimum, int maximum)
{
    if (message.arguments.size() != 1)
        return { Outcome::wrongType, 0 };

    return toInt (message.arguments.front(), minimum, maximum);
}

NumberCoercion::IntResult NumberCoercion::toInt (const RemoteArgument& argument, int minimum, int maximum)
{
    if (isInteger (argument.type))
    {
        // The range check runs on the stored value before the cast to int.
        if (argument.integer < minimum || argument.integer > maximum)
            return { Outcome::outOfRange, 0 };

        return { Outcome::ok, (int) argument.integer };
    }

    if (! isReal (argument.type))
        return { Outcome::wrongType, 0 };

    const auto x = argument.number;

    // Whole reals are accepted, so 3.0 gives 3. A value of 2.5, NaN or ±inf is wrongType rather
    // than outOfRange.
    if (! std::isfinite (x) || x != std::trunc (x))
        return { Outcome::wrongType, 0 };

    // The comparison is done in double, so 128.0 against a maximum of 128 passes and 129.0 fails.
    if (x < (double) minimum || x > (double) maximum)
        return { Outcome::outOfRange, 0 };

    return { Outcome::ok, (int) x }; // −0.0 converts to 0
}

NumberCoercion::FloatResult NumberCoercion::toFloat (const RemoteMessage& message, float minimum, float maximum)
{
    if (message.arguments.size() != 1)
        return { Outcome::wrongType, 0.0f };

    return toFloat (message.arguments.front(), minimum, maximum);
}

NumberCoercion::FloatResult NumberCoercion::toFloat (const RemoteArgument& argument, float minimum, float maximum)
{
    float value = 0.0f;

    // Reals larger in magnitude than the largest float, ±inf included, are outOfRange: 1e300 never
    // becomes inf. NaN gets past this test because its comparison is false, and the range check
    // below catches it.
    if (isInteger (argument.type))
        value = (float) argument.integer;
    else if (isReal (argument.type) && ! (std::abs (argument.number) > (double) std::numeric_limits<float>::max()))
        value = (float) argument.number;
    else if (isReal (argument.type))
        return { Outcome::outOfRange, 0.0f };
    else
        return { Outcome::wrongType, 0.0f };

    // NaN fails both comparisons.
    if (! (value >= minimum && value <= maximum))
        return { Outcome::outOfRange, 0.0f };

    return { Outcome::ok, value };
}
