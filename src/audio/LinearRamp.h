#pragma once

#include <algorithm>

/** A value that moves to its target in a straight line over a given number of
    samples, so that no change steps the signal. [audio thread] */
class LinearRamp final
{
public:
    void snap (float value) noexcept
    {
        current = target = value;
        remaining = 0;
    }

    /** Heads for `value` from wherever it is now, arriving after `length` samples. */
    void aim (float value, int length) noexcept
    {
        if (value == target)
            return;

        target = value;
        remaining = std::max (1, length);
        step = (target - current) / (float) remaining;
    }

    /** The value for the next sample. */
    float next() noexcept
    {
        if (remaining > 0)
            current = --remaining == 0 ? target : current + step;

        return current;
    }

    bool isMoving() const noexcept { return remaining > 0; }
    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int remaining = 0;
};
